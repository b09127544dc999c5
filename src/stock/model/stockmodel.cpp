/*
 * Holds the database side of stock: the table names for each side, on-hand sums, quantity text,
 * movement inserts, item and link writes, and the fixed-width rows of the stock and link lists.
 * Each write opens a DbTransaction, checks inside it that the rows it depends on still exist, and
 * reaches commit only when the write went through; on a failed check it returns before commit.
 * List rows are padded text, and LinkRowId reads a link's id back from the '#' cell that LinkRow
 * appends at the end.
 */
#include "stock/model/stockmodel.h"

#include "data/sqltext.h"
#include "data/textcells.h"

using platform::AlignLeft;
using platform::AlignRight;
using platform::DbConnection;
using platform::Pad;
using platform::Quote;

namespace stock {

QString LinkTable(Side side)
{
    // Shop maps to stockshop and Sale to stocksale; ItemsTable below pairs each with its items
    // table the same way.
    return side == Side::Shop ? QStringLiteral("stockshop") : QStringLiteral("stocksale");
}

QString ItemsTable(Side side)
{
    return side == Side::Shop ? QStringLiteral("shopitems") : QStringLiteral("saleitems");
}

namespace {

// A sum over no rows has no value, so the rows are counted first. The
// months the database keeps sum the same movements in a few rows each.
double onHandWhere(DbConnection& db, const QString& where)
{
    // keepsSummaries chooses the monthly table stockmonth over the per-movement stockflow, and the
    // caller's where clause is appended as given to either one.
    if (db.keepsSummaries()) {
        auto rs = db.OpenRecordset(
            QStringLiteral("select sum(movements) as moved, sum(`in`) - sum(`out`) as onhand from stockmonth where ") +
            where);
        // No matching months, or months with zero movements, give 0 rather than the value of an
        // empty sum.
        if (rs->Eof() || rs->Fields(0).toDouble() == 0)
            return 0;
        return rs->Fields(1).toDouble();
    }
    // The rows are counted first, so an item with no movements gets 0 instead of a null sum.
    if (db.GetValue(QStringLiteral("select count(code) from stockflow where ") + where).toLongLong() == 0)
        return 0;
    // Movements in 10 and 3 with out 4 give 10 + 3 - 4 = 9.
    return platform::DbField(db.GetValue(QStringLiteral("select sum(`in`) - sum(`out`) from stockflow where ") + where))
        .toDouble();
}

} // namespace

double OnHand(DbConnection& db, const QString& code)
{
    return onHandWhere(db, QStringLiteral("code=") + Quote(code));
}

double OnHand(DbConnection& db, const QString& code, const QString& description)
{
    // Matching the description as well counts only the movements written under the item's present
    // description.
    return onHandWhere(db, QStringLiteral("code=") + Quote(code) + QStringLiteral(" and description=") +
                               Quote(description));
}

QString QuantityText(double quantity)
{
    return platform::FormatNumber(quantity);
}

double TypedQuantity(const QString& text, bool* ok)
{
    const platform::FigureReading read = platform::ReadBoxFigure(text, true);
    // ok needs both a fault-free reading and non-empty text, so "" gives ok false with whatever
    // value the reader returned.
    if (ok)
        *ok = read.fault == platform::FigureFault::None && !text.trimmed().isEmpty();
    return read.value;
}

QString RecipeQuantityText(double quantity)
{
    // Num's decimal point becomes a comma: 1.5 gives "1,5".
    return platform::Num(quantity).replace(QLatin1Char('.'), QLatin1Char(','));
}

QStringList MovementValues(qint64 id, const QString& dateLiteral, const Movement& m)
{
    // The order (id, date, category, code, description, unit, in, out) has to match stockflow's
    // columns, since MovementSql's insert lists no column names.
    return {QString::number(id),  dateLiteral,   Quote(m.category),   Quote(m.code),
            Quote(m.description), Quote(m.unit), platform::Num(m.in), platform::Num(m.out)};
}

QString MovementSql(qint64 id, const QString& dbKind, const Movement& m)
{
    return QStringLiteral("insert into stockflow values(") +
           MovementValues(id, platform::DateLiteral(dbKind, m.moment.toString(QStringLiteral("yyyy-MM-dd"))), m)
               .join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

qint64 WriteMovement(DbConnection& db, const QString& dbKind, const Movement& m)
{
    platform::DbTransaction tx(db);
    // The id is taken inside the same transaction as its insert.
    const qint64 id = platform::NewId(db, QStringLiteral("stockflow"), QStringLiteral("id"));
    db.Execute(MovementSql(id, dbKind, m));
    tx.commit();
    return id;
}

bool StockExists(DbConnection& db, const QString& code)
{
    // More than one row of a code (an older file) is as taken as one.
    return db.GetValue(QStringLiteral("select count(code) from stock where code=") + Quote(code)).toLongLong() >= 1;
}

bool AddStockItem(DbConnection& db, const QString& dbKind, const QString& code, const QString& description,
                  const QString& unit, double opening, const QDate& day)
{
    // The existence check and both inserts share one transaction, so the stock row and its opening
    // movement are written together or not at all.
    platform::DbTransaction tx(db);
    if (StockExists(db, code))
        return false;
    db.Execute(QStringLiteral("insert into stock values(") + Quote(code) + QStringLiteral(", ") + Quote(description) +
               QStringLiteral(", ") + Quote(unit) + QLatin1Char(')'));
    Movement m;
    m.moment = day;
    m.category = QStringLiteral("Opname");
    m.code = code;
    m.description = description;
    m.unit = unit;
    // The opening count goes in as an inflow; out stays 0.
    m.in = opening;
    WriteMovement(db, dbKind, m);
    tx.commit();
    return true;
}

bool Correct(DbConnection& db, const QString& dbKind, const QString& code, double amount, bool add, const QDate& day)
{
    platform::DbTransaction tx(db);
    // Description and unit are copied from the current stock row, so the movement falls under what
    // OnHand by code and description counts.
    auto rs = db.OpenRecordset(QStringLiteral("select `description`, `unit` from `stock` where code=") + Quote(code));
    if (rs->Eof())
        return false;
    Movement m;
    m.moment = day;
    m.category = QStringLiteral("Opname");
    m.code = code;
    m.description = rs->Fields(QStringLiteral("description")).toString();
    m.unit = rs->Fields(QStringLiteral("unit")).toString();
    (add ? m.in : m.out) = amount;
    WriteMovement(db, dbKind, m);
    tx.commit();
    return true;
}

bool DeleteStockItem(DbConnection& db, const QString& code)
{
    platform::DbTransaction tx(db);
    if (!StockExists(db, code))
        return false;
    // Only the stock row and its links on both sides are deleted; stockflow rows are left as they
    // are.
    db.Execute(QStringLiteral("delete from stock where code=") + Quote(code));
    db.Execute(QStringLiteral("delete from stocksale where stock=") + Quote(code));
    db.Execute(QStringLiteral("delete from stockshop where stock=") + Quote(code));
    tx.commit();
    return true;
}

qint64 AddLink(DbConnection& db, Side side, const QString& stockCode, const QString& itemCode,
               const QString& quantityText)
{
    platform::DbTransaction tx(db);
    const QString table = LinkTable(side);
    const qint64 id = platform::NewId(db, table, QStringLiteral("ID"));
    db.Execute(QStringLiteral("insert into ") + table + QStringLiteral(" values(") + QString::number(id) +
               QStringLiteral(", ") + Quote(stockCode) + QStringLiteral(", ") + Quote(itemCode) + QStringLiteral(", ") +
               Quote(quantityText) + QLatin1Char(')'));
    tx.commit();
    return id;
}

LinkSaved SaveLink(DbConnection& db, Side side, const QString& stockCode, const QString& itemCode,
                   const QString& quantityText)
{
    platform::DbTransaction tx(db);
    // The codes linked are those read back from the database rather than those passed in, so the
    // link carries each row's stored spelling.
    const QVariant stock = db.GetValue(QStringLiteral("select code from stock where code=") + Quote(stockCode));
    // A null value means no stock row holds the code.
    if (stock.isNull())
        return LinkSaved::StockGone;
    const QVariant item = db.GetValue(QStringLiteral("select code from ") + ItemsTable(side) +
                                      QStringLiteral(" where code=") + Quote(itemCode));
    if (item.isNull())
        return LinkSaved::NoItem;
    AddLink(db, side, stock.toString(), item.toString(), quantityText);
    tx.commit();
    return LinkSaved::Saved;
}

bool DeleteLink(DbConnection& db, Side side, const QString& stockCode, const LinkLine& shown)
{
    const QString where = QStringLiteral(" where `ID`=") + QString::number(shown.id);
    platform::DbTransaction tx(db);
    // Read as the detail window's list reads it.
    auto now = db.OpenRecordset(QStringLiteral("select stock, code, quantity from ") + LinkTable(side) + where);
    // The stock code is compared without case, the item code and quantity exactly; any difference,
    // or no row for the id, returns before the delete.
    if (now->Eof() || now->Fields(0).toString().compare(stockCode, Qt::CaseInsensitive) != 0 ||
        now->Fields(1).toString() != shown.code || now->Fields(2).toString() != shown.quantity)
        return false;
    db.Execute(QStringLiteral("delete from ") + LinkTable(side) + where);
    tx.commit();
    return true;
}

QList<StockLine> StockList(DbConnection& db)
{
    QList<StockLine> lines;
    auto rs = db.OpenRecordset(QStringLiteral("select * from stock"));
    for (; !rs->Eof(); rs->MoveNext()) {
        StockLine l;
        l.code = rs->Fields(QStringLiteral("Code")).toString();
        l.description = rs->Fields(QStringLiteral("Description")).toString();
        l.unit = rs->Fields(QStringLiteral("Unit")).toString();
        // Each item adds one or two queries for its on-hand sum.
        l.onHand = OnHand(db, l.code, l.description);
        lines << l;
    }
    return lines;
}

QString StockRow(const QString& code, const QString& description, const QString& quantity)
{
    // The widths are 8 + 1 + 30 + 1 + 15, 55 characters in all.
    return AlignLeft(code, Pad(8)) + QLatin1Char(' ') + AlignLeft(description, Pad(30)) + QLatin1Char(' ') +
           AlignRight(quantity, Pad(15));
}

QString StockRow(const StockLine& line)
{
    // The quantity cell holds the quantity and the unit, for example "13 pcs", right-aligned in
    // 15.
    return StockRow(line.code, line.description, QuantityText(line.onHand) + QLatin1Char(' ') + line.unit);
}

QList<LinkLine> Links(DbConnection& db, Side side, const QString& stockCode)
{
    const QString t = LinkTable(side);
    const QString items = ItemsTable(side);
    // The inner join leaves out links whose item is gone from its table.
    const QString sql = QStringLiteral("select %1.id as `ID`, %1.code as code, %2.name as description, "
                                       "%1.quantity as quantity from %1 inner join %2 on %1.code=%2.code "
                                       "where %1.stock=")
                            .arg(t, items) +
                        Quote(stockCode);
    QList<LinkLine> links;
    auto rs = db.OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        LinkLine l;
        l.id = rs->Fields(QStringLiteral("ID")).toLongLong();
        l.code = rs->Fields(QStringLiteral("code")).toString();
        l.name = rs->Fields(QStringLiteral("description")).toString();
        l.quantity = rs->Fields(QStringLiteral("quantity")).toString();
        links << l;
    }
    return links;
}

QString LinkRow(const LinkLine& link, const QString& unit)
{
    // A link row is a stock row's 55 characters plus a 10-wide "#id" cell, 65 in all.
    return AlignLeft(link.code, Pad(8)) + QLatin1Char(' ') + AlignLeft(link.name, Pad(30)) + QLatin1Char(' ') +
           AlignRight(link.quantity + QLatin1Char(' ') + unit, Pad(15)) +
           AlignRight(QLatin1Char('#') + QString::number(link.id), Pad(10));
}

bool LinkRowId(const QString& row, qint64& id)
{
    // An item code or name may itself hold "#"; the id cell is the last.
    const qsizetype at = row.lastIndexOf(QLatin1Char('#'));
    if (at < 0)
        return false;
    bool ok = false;
    // Everything after the '#' is trimmed and parsed, so "...       #42" gives 42 and a non-number
    // gives false.
    id = row.mid(at + 1).trimmed().toLongLong(&ok);
    return ok;
}

} // namespace stock
