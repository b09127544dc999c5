/*
 * Reads and writes the rows of an action's cart table. lineOf loads rows into CartLine values, and
 * SameLine and SameLines compare them with what the list showed. CartLineRow formats lines into
 * fixed-width rows whose last cell holds the id, which CartRowId reads back. The guarded writes
 * run in a DbTransaction and first check the shown lines against the stored ones. When they
 * differ, nothing is written and false or no value comes back.
 */
#include "cashier/model/cart.h"

#include "cashier/model/actions.h"
#include "data/db.h"
#include "data/sqltext.h"
#include "data/textcells.h"

#include <algorithm>

namespace cashier {

using platform::AlignLeft;
using platform::AlignRight;
using platform::FormatAmount;
using platform::Num;
using platform::Pad;
using platform::Quote;

namespace {

QString from(const QString& action)
{
    return QStringLiteral(" from ") + QuotedCartTable(action);
}

} // namespace

namespace {

const QString kLineColumns = QStringLiteral(
    "select charge, code, category, name, price, discount, subtotal, quantity, satuan, total, checked, id");

CartLine lineOf(const platform::DbRecordset& rs)
{
    CartLine l;
    l.id = rs.Fields(QStringLiteral("id")).toLongLong();
    l.charge = rs.Fields(QStringLiteral("charge")).toString();
    l.code = rs.Fields(QStringLiteral("code")).toString();
    l.category = rs.Fields(QStringLiteral("category")).toString();
    l.name = rs.Fields(QStringLiteral("name")).toString();
    l.price = platform::StoredNumber(rs.Fields(QStringLiteral("price")).Value());
    l.discount = platform::StoredNumber(rs.Fields(QStringLiteral("discount")).Value());
    l.subtotal = platform::StoredNumber(rs.Fields(QStringLiteral("subtotal")).Value());
    // The quantity is read as text through ParseQuantity, while the money columns use
    // StoredNumber. AddCartLine writes the quantity quoted.
    l.quantity = platform::ParseQuantity(rs.Fields(QStringLiteral("quantity")).toString());
    l.satuan = rs.Fields(QStringLiteral("satuan")).toString();
    l.total = platform::StoredNumber(rs.Fields(QStringLiteral("total")).Value());
    // Any non-zero checked value counts as ticked.
    l.checked = rs.Fields(QStringLiteral("checked")).toLongLong() != 0;
    return l;
}

} // namespace

QList<CartLine> CartLines(platform::DbConnection& db, const QString& action, const QString& charge, bool tickedOnly)
{
    QList<CartLine> lines;
    auto rs =
        db.OpenRecordset(kLineColumns + from(action) + QStringLiteral(" where `charge`=") + Quote(charge) +
                         (tickedOnly ? QStringLiteral(" and checked=1") : QString()) + QStringLiteral(" order by id"));
    for (; !rs->Eof(); rs->MoveNext())
        lines.append(lineOf(*rs));
    return lines;
}

std::optional<CartLine> CartLineById(platform::DbConnection& db, const QString& action, qint64 id)
{
    auto rs = db.OpenRecordset(kLineColumns + from(action) + QStringLiteral(" where `id`=") + QString::number(id));
    if (rs->Eof())
        return std::nullopt;
    return lineOf(*rs);
}

bool SameLine(const CartLine& shown, const CartLine& stored)
{
    CartLine s = stored;
    // The tick is copied from the shown line before comparing, so a tick changed elsewhere still
    // counts as the same line. Every other field, the id included, must match.
    s.checked = shown.checked;
    return s == shown;
}

bool StillShown(platform::DbConnection& db, const QString& action, const CartLine& shown)
{
    const std::optional<CartLine> stored = CartLineById(db, action, shown.id);
    return stored && SameLine(shown, *stored);
}

bool SameLines(const QList<CartLine>& shown, const QList<CartLine>& stored)
{
    // Lists of different length differ at once. Equal lengths are compared pairwise in order, so
    // the same lines in another order count as changed.
    return shown.size() == stored.size() && std::equal(shown.begin(), shown.end(), stored.begin(), SameLine);
}

double TickedSum(const QList<CartLine>& lines)
{
    double sum = 0;
    for (const CartLine& l : lines)
        if (l.checked)
            sum += l.total;
    return sum;
}

QString CartTitleRow(const QStringList& t)
{
    auto at = [&t](int i) { return i < t.size() ? t[i] : QString(); };
    return AlignLeft(at(0), Pad(8)) + QLatin1Char(' ') + AlignLeft(at(1), Pad(30)) + QLatin1Char(' ') +
           AlignRight(at(2), Pad(15)) + QLatin1Char(' ') + AlignRight(at(3), Pad(10)) + QLatin1Char(' ') +
           AlignRight(at(4), Pad(15)) + QLatin1Char(' ') + AlignRight(at(5), Pad(15)) + QLatin1Char(' ') +
           AlignRight(at(6), Pad(15));
}

QString CartRuleRow()
{
    return QString(121, QLatin1Char('-'));
}

QString CartLineRow(const CartLine& l)
{
    return AlignLeft(l.code, Pad(8)) + QLatin1Char(' ') + AlignLeft(l.name, Pad(30)) + QLatin1Char(' ') +
           AlignRight(FormatAmount(l.price), Pad(15)) + QLatin1Char(' ') +
           AlignRight(FormatAmount(l.discount), Pad(10)) + QLatin1Char(' ') +
           AlignRight(FormatAmount(l.subtotal), Pad(15)) + QLatin1Char(' ') +
           AlignRight(Num(l.quantity) + QLatin1Char(' ') + l.satuan, Pad(15)) + QLatin1Char(' ') +
           AlignRight(FormatAmount(l.total), Pad(15)) + QLatin1Char(' ') + AlignRight(QString::number(l.id), Pad(20));
}

QString CartRowId(const QString& row)
{
    // Rows shorter than 135 characters give an empty id. Longer rows give their last 20
    // characters, trimmed, the cell CartLineRow fills with the id.
    if (row.size() < 135)
        return QString();
    return row.right(20).trimmed();
}

QString TickedTotal(platform::DbConnection& db, const QString& action, const QString& charge)
{
    return Num(TickedSum(CartLines(db, action, charge, true)));
}

qint64 AddCartLine(platform::DbConnection& db, const QString& action, const LineEntry& e)
{
    platform::DbTransaction tx(db);
    const QString table = from(action);
    // A new id is one past the largest in the table, or 1 for an empty table. With ids 3 and 7
    // present, the next is 8.
    qint64 id = 1;
    if (db.GetValue(QStringLiteral("select count(id)") + table).toLongLong() > 0)
        id = db.GetValue(QStringLiteral("select max(id)") + table).toLongLong() + 1;
    auto rs = db.OpenRecordset(QStringLiteral("select id, quantity, price") + table + QStringLiteral(" where charge=") +
                               Quote(e.charge) + QStringLiteral(" and code=") + Quote(e.code) +
                               QStringLiteral(" order by id"));
    // The first line by id with the same charge and code absorbs the entry. Its quantity grows by
    // the entered one, and price, discount and net price are replaced. For example, 2 stored plus
    // 3 entered gives 5, with a total of 5 × the new net price.
    if (!rs->Eof()) {
        const qint64 lineId = rs->Fields(QStringLiteral("id")).toLongLong();
        const double n =
            e.quantity +
            platform::Val(
                rs->Fields(QStringLiteral("quantity")).toString().replace(QLatin1Char(','), QLatin1Char('.')));
        db.Execute(QStringLiteral("update ") + QuotedCartTable(action) + QStringLiteral(" set price=") + Num(e.price) +
                   QStringLiteral(", discount=") + Num(e.discount) + QStringLiteral(", quantity='") + Num(n) +
                   QStringLiteral("', subtotal=") + Num(e.subtotal) + QStringLiteral(", `total`=") +
                   Num(e.subtotal * n) + QStringLiteral(" where id=") + QString::number(lineId));
        tx.commit();
        return lineId;
    }
    // A new line is inserted ticked, as the closing 1, with the quantity as quoted text.
    db.Execute(QStringLiteral("insert into ") + QuotedCartTable(action) + QStringLiteral(" values(") +
               QString::number(id) + QStringLiteral(", ") + Quote(e.charge) + QStringLiteral(", ") + Quote(e.code) +
               QStringLiteral(", ") + Quote(e.category) + QStringLiteral(", ") + Quote(e.name) + QStringLiteral(", ") +
               Num(e.price) + QStringLiteral(", ") + Num(e.discount) + QStringLiteral(", ") + Num(e.subtotal) +
               QStringLiteral(", '") + Num(e.quantity) + QStringLiteral("', ") + Quote(e.satuan) +
               QStringLiteral(", ") + Num(e.total) + QStringLiteral(", 1)"));
    tx.commit();
    return id;
}

std::optional<qint64> AddCartLine(platform::DbConnection& db, const QString& action, const LineEntry& line,
                                  const QList<CartLine>& shown)
{
    platform::DbTransaction tx(db);
    // The shown list is compared with every line of the charge, ticked or not, before anything is
    // written.
    if (!SameLines(shown, CartLines(db, action, line.charge, false)))
        return std::nullopt;
    const qint64 id = AddCartLine(db, action, line);
    tx.commit();
    return id;
}

bool TickLine(platform::DbConnection& db, const QString& action, const CartLine& shown, bool ticked)
{
    platform::DbTransaction tx(db);
    // Only the one shown line is checked, so changes to other lines of the charge do not block its
    // tick.
    if (!StillShown(db, action, shown))
        return false;
    db.Execute(QStringLiteral("update `") + CartTable(action) + QStringLiteral("` set checked=") +
               (ticked ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" where ID=") +
               QString::number(shown.id));
    tx.commit();
    return true;
}

bool TickCharge(platform::DbConnection& db, const QString& action, const QString& charge, const QList<CartLine>& shown,
                int ticked)
{
    platform::DbTransaction tx(db);
    // The whole charge must match what was shown, since every one of its lines gets the same tick
    // value.
    if (!SameLines(shown, CartLines(db, action, charge, false)))
        return false;
    db.Execute(QStringLiteral("update `") + CartTable(action) + QStringLiteral("` set checked=") +
               QString::number(ticked) + QStringLiteral(" where charge=") + Quote(charge));
    tx.commit();
    return true;
}

} // namespace cashier
