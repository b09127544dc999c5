/*
 * Reads the action's catalogue, journal and contacts for the till's lookups, and writes the cart
 * table for the list's buttons, the edit dialog, a charge move and a scan. Each write opens a
 * DbTransaction first. It then compares what is stored with the lines the till showed (StillShown
 * or SameLines) and returns before commit when they differ, so nothing is written. Statements are
 * built as SQL text with Quote and Num, and the numbers read back pass through StoredNumber. New
 * line ids come from NewId inside the same transaction, and insertLineSql writes each inserted
 * line ticked.
 */
#include "cashier/model/cartops.h"

#include "cashier/model/actions.h"
#include "cashier/model/cart.h"
#include "catalogue/model/catalogue.h"
#include "catalogue/model/names.h"
#include "catalogue/model/pagedlist.h"
#include "data/db.h"
#include "data/sqltext.h"
#include "data/textcells.h"

#include <cmath>

namespace cashier {

using platform::DbTransaction;
using platform::Num;
using platform::Quote;
using platform::StoredNumber;

namespace {

QString idText(qint64 id)
{
    return QString::number(id);
}

// A new ticked line with the given quantity and total, the rest copied.
QString insertLineSql(const QString& action, qint64 id, const QString& charge, const CartLine& l, double quantity,
                      double total)
{
    // The values have no column list, so their order (id, charge, code, category, name, price,
    // discount, subtotal, quantity, satuan, total, tick) must be the cart table's column order.
    // Quantity and total come from the arguments, not from l.
    return QStringLiteral("insert into ") + QuotedCartTable(action) + QStringLiteral(" values(") + idText(id) +
           QStringLiteral(", ") + Quote(charge) + QStringLiteral(", ") + Quote(l.code) + QStringLiteral(", ") +
           Quote(l.category) + QStringLiteral(", ") + Quote(l.name) + QStringLiteral(", ") + Num(l.price) +
           QStringLiteral(", ") + Num(l.discount) + QStringLiteral(", ") + Num(l.subtotal) + QStringLiteral(", ") +
           Num(quantity) + QStringLiteral(", ") + Quote(l.satuan) + QStringLiteral(", ") + Num(total) +
           QStringLiteral(", 1)");
}

} // namespace

std::optional<ItemRecord> FindItem(platform::DbConnection& db, const QString& action, const QString& code)
{
    const QString items = catalogue::ItemsTable(action);
    // An action with no items table has nothing to look up and runs no query.
    if (items.isEmpty())
        return std::nullopt;
    auto rs = db.OpenRecordset(catalogue::RecordSql(items, code));
    if (rs->Eof())
        return std::nullopt;
    ItemRecord r;
    r.code = rs->Fields(QStringLiteral("Code")).toString();
    r.category = rs->Fields(QStringLiteral("Category")).toString();
    r.name = rs->Fields(QStringLiteral("Name")).toString();
    r.price = StoredNumber(rs->Fields(QStringLiteral("Price")).Value());
    r.discount = StoredNumber(rs->Fields(QStringLiteral("Discount")).Value());
    r.satuan = rs->Fields(QStringLiteral("satuan")).toString();
    return r;
}

std::optional<double> LastPurchaseQuantity(platform::DbConnection& db, const QString& actionText, const QString& code)
{
    // A purchase of the code is a row under either the list's word or the stored word "Shop". The
    // same filter serves all three queries below.
    const QString where = QStringLiteral(" from cash where (`category`=") + Quote(actionText) +
                          QStringLiteral(" or `category`='Shop') and code=") + Quote(code);
    // No matching row means the code was never bought. The count is checked first, so max(id) is
    // never read off an empty set.
    if (StoredNumber(db.GetValue(QStringLiteral("select count(`id`)") + where)) == 0)
        return std::nullopt;
    // The highest id is the newest purchase: with purchases of 4 under id 17 and 2 under id 23,
    // the result is 2.
    const qint64 newest = db.GetValue(QStringLiteral("select max(`id`)") + where).toLongLong();
    return StoredNumber(db.GetValue(QStringLiteral("select quantity from cash where `id`=") + idText(newest)));
}

namespace {
QString SuggestionRow(const platform::DbRecordset& rs)
{
    return platform::AlignLeft(rs.Fields(QStringLiteral("Code")).toString(), platform::Pad(8)) + QLatin1Char(' ') +
           platform::AlignLeft(rs.Fields(QStringLiteral("Name")).toString(), platform::Pad(30));
}
} // namespace

QStringList ItemSuggestionRows(platform::DbConnection& db, const QString& action, const QString& typed)
{
    QStringList rows;
    const QString items = catalogue::ItemsTable(action);
    // Nothing typed lists nothing, rather than the whole catalogue.
    if (typed.isEmpty() || items.isEmpty())
        return rows;
    for (auto rs = db.OpenRecordset(catalogue::ItemSuggestionsSql(items, typed)); !rs->Eof(); rs->MoveNext())
        rows << SuggestionRow(*rs);
    return rows;
}

std::shared_ptr<platform::RowSource> ItemSuggestionSource(platform::DbConnection& db, const QString& action,
                                                          const QString& typed)
{
    const QString items = catalogue::ItemsTable(action);
    if (typed.isEmpty() || items.isEmpty())
        return nullptr;
    // A server whose tables have no row numbers reads the list whole.
    if (!catalogue::CanPage(db))
        return std::make_shared<platform::LinesSource>(ItemSuggestionRows(db, action, typed));
    // code (8) + " " + name (30).
    return std::make_shared<catalogue::PagedList>(db, catalogue::ItemSuggestionsSelect(items),
                                                  catalogue::ItemSuggestionsCondition(typed), QStringList{db.rowKey()},
                                                  SuggestionRow, QStringList{items}, QStringLiteral("code"), 39);
}

QStringList HeldChargeNames(platform::DbConnection& db, const QString& action)
{
    const QString contacts = catalogue::ContactTable(action);
    if (contacts.isEmpty())
        return QStringList();
    QStringList names;
    // One count query runs against the contacts table for each distinct charge, matching on
    // `name`.
    for (auto rs = db.OpenRecordset(QStringLiteral("select distinct charge from ") + QuotedCartTable(action));
         !rs->Eof(); rs->MoveNext()) {
        const QString charge = rs->Fields(0).toString();
        // An empty charge is the walk-in cart, and a name already in the contacts comes first in
        // ChargeNames, so neither is listed here.
        if (!charge.isEmpty() && StoredNumber(db.GetValue(QStringLiteral("select count(code) from `") + contacts +
                                                          QStringLiteral("` where `name`=") + Quote(charge))) == 0)
            names << charge;
    }
    return names;
}

QByteArray ChargeNamesStamp(platform::DbConnection& db, const QString& action)
{
    const QString contacts = catalogue::ContactTable(action);
    if (contacts.isEmpty())
        return QByteArray();
    const QByteArray stamp = catalogue::TablesStamp(db, {contacts});
    // An empty table stamp means the engine cannot tell the contacts' changes. The whole stamp is
    // then empty, and the names must be read.
    if (stamp.isEmpty())
        return QByteArray();
    // The held names are appended whole because the cart table is not stamped. The action comes
    // first so that two actions with equal contacts never share a stamp.
    return action.toUtf8() + '|' + stamp + HeldChargeNames(db, action).join(QLatin1Char('\n')).toUtf8();
}

QStringList ChargeNames(platform::DbConnection& db, const QString& action)
{
    const QString contacts = catalogue::ContactTable(action);
    if (contacts.isEmpty())
        return QStringList();
    // The contacts are read when their table changes; the carts, which
    // every line changes, each time.
    return catalogue::KeptNames(db, QStringLiteral("select `name` from `") + contacts + QLatin1Char('`'), {contacts}) +
           HeldChargeNames(db, action);
}

namespace {

void deleteLine(platform::DbConnection& db, const QString& action, qint64 id)
{
    db.Execute(QStringLiteral("delete from ") + QuotedCartTable(action) + QStringLiteral(" where `id`=") + idText(id));
}

} // namespace

bool DeleteCartLine(platform::DbConnection& db, const QString& action, const CartLine& shown)
{
    DbTransaction tx(db);
    // The check and the delete sit in one transaction, and returning before commit writes nothing.
    if (!StillShown(db, action, shown))
        return false;
    deleteLine(db, action, shown.id);
    tx.commit();
    return true;
}

bool ClearTickedLines(platform::DbConnection& db, const QString& action, const QString& charge,
                      const QList<CartLine>& shownTicked)
{
    DbTransaction tx(db);
    // Only the ticked lines are compared, so an unticked line changed at another till does not
    // block the clear.
    if (!SameLines(shownTicked, CartLines(db, action, charge, true)))
        return false;
    // The delete selects by tick, not by id, so it removes the rows just compared.
    db.Execute(QStringLiteral("delete from ") + QuotedCartTable(action) + QStringLiteral(" where charge=") +
               Quote(charge) + QStringLiteral(" and checked=1"));
    tx.commit();
    return true;
}

std::optional<int> SplitCartLine(platform::DbConnection& db, const QString& action, const CartLine& shown)
{
    DbTransaction tx(db);
    if (!StillShown(db, action, shown))
        return std::nullopt;
    const CartLine& line = shown;
    // A line of 1 or less has nothing to split. It returns 0 rather than nothing, before commit,
    // with nothing written.
    if (line.quantity <= 1)
        return 0;
    // The first id is taken once and counted up with next++ inside the transaction, so the new
    // lines get consecutive ids.
    qint64 next = platform::NewId(db, CartTable(action), QStringLiteral("id"));
    // Worked example: quantity 3.5 gives whole 3 and rest 0.5. That writes three lines of 1 at
    // total = subtotal and one of 0.5 at subtotal × 0.5, so written is 4. Quantity 3 leaves rest 0
    // and writes 3.
    const double whole = std::floor(line.quantity);
    // What a fractional quantity leaves over stays a line of its own, at
    // 15 significant digits (3.3 − 3 is 0.3, not 0.29999999999999982).
    const double rest = StoredNumber(Num(line.quantity - whole));
    int written = 0;
    for (double i = 1; i <= whole; ++i, ++written)
        db.Execute(insertLineSql(action, next++, line.charge, line, 1, line.subtotal));
    if (rest > 0) {
        db.Execute(insertLineSql(action, next++, line.charge, line, rest, line.subtotal * rest));
        ++written;
    }
    // The source line is deleted last, after all its parts are inserted.
    deleteLine(db, action, line.id);
    tx.commit();
    return written;
}

EditOutcome EditCartLine(platform::DbConnection& db, const QString& action, const CartLine& shown, const LineEdit& e)
{
    DbTransaction tx(db);
    if (!StillShown(db, action, shown))
        return EditOutcome::Gone;
    const QString where = QStringLiteral(" where id=") + idText(shown.id);
    // The net prices are compared after RoundAmount. A shown 1250.4 saved as 1250.4 takes this
    // path and writes only quantity and total.
    if (platform::RoundAmount(e.subtotal) == platform::RoundAmount(shown.subtotal)) {
        db.Execute(QStringLiteral("update ") + QuotedCartTable(action) + QStringLiteral(" set  quantity=") +
                   Num(e.quantity) + QStringLiteral(", total=") + Num(e.total) + where);
        tx.commit();
        return EditOutcome::Quantity;
    }
    const QString s = Num(e.subtotal);
    // The new net price becomes both price and subtotal, with the discount cleared, so the line's
    // price is now its net price.
    db.Execute(QStringLiteral("update ") + QuotedCartTable(action) + QStringLiteral(" set `price`=") + s +
               QStringLiteral(", discount=0, subtotal=") + s + QStringLiteral(", quantity=") + Num(e.quantity) +
               QStringLiteral(", total=") + Num(e.total) + where);
    // The catalogue item of the same code takes the new price too, in the same transaction, so a
    // rollback undoes both.
    db.Execute(QStringLiteral("update `") + catalogue::ItemsTable(action) + QStringLiteral("` set `price`=") + s +
               QStringLiteral(", discount=0 where code=") + Quote(shown.code));
    tx.commit();
    return EditOutcome::PriceChanged;
}

MoveName CheckMoveName(const QString& from, const QString& to)
{
    const QString name = to.trimmed();
    // The name is trimmed before it is quoted. A name whose quoted form is an empty literal is
    // Blank, and the Same test compares quoted forms.
    if (Quote(name) == QLatin1String("''"))
        return MoveName::Blank;
    return Quote(name) == Quote(from) ? MoveName::Same : MoveName::Fit;
}

bool MoveCharge(platform::DbConnection& db, const QString& action, const QString& from, const QString& typed,
                const QList<CartLine>& shown)
{
    // This is checked before any transaction opens, so an unfit name touches nothing.
    if (CheckMoveName(from, typed) != MoveName::Fit)
        return false;
    const QString to = typed.trimmed();
    DbTransaction tx(db);
    // All of the charge's lines, ticked or not, must match what was shown.
    if (!SameLines(shown, CartLines(db, action, from, false)))
        return false;
    db.Execute(QStringLiteral("update ") + QuotedCartTable(action) + QStringLiteral(" set charge=") + Quote(to) +
               QStringLiteral(" where charge=") + Quote(from));
    // The pending rows are handled only when the names differ beyond letter case. A case-only
    // rename, such as "Meja 5" to "meja 5", renames the cart lines and leaves the pending row as
    // it is.
    if (Quote(from).compare(Quote(to), Qt::CaseInsensitive) != 0) {
        const QString ofAction = QStringLiteral(" from pending where `action`=") + Quote(action);
        const QString ofTo = ofAction + QStringLiteral(" and `charge`=") + Quote(to);
        const QString ofFrom = ofAction + QStringLiteral(" and `charge`=") + Quote(from);
        // When the new name holds no pending row, the old name's row is renamed. Otherwise the old
        // row is deleted and the new name keeps its own.
        if (StoredNumber(db.GetValue(QStringLiteral("select count(*)") + ofTo)) == 0)
            db.Execute(QStringLiteral("update pending set `charge`=") + Quote(to) + QStringLiteral(" where `action`=") +
                       Quote(action) + QStringLiteral(" and `charge`=") + Quote(from));
        else
            db.Execute(QStringLiteral("delete") + ofFrom);
    }
    tx.commit();
    return true;
}

ScanOutcome ScanIntoCart(platform::DbConnection& db, const QString& action, const QString& charge, const QString& code,
                         const QList<CartLine>& shown)
{
    DbTransaction tx(db);
    // The catalogue lookup comes before the cart comparison, so an unknown code answers
    // NotInCatalogue even when the cart has changed.
    const std::optional<ItemRecord> item = FindItem(db, action, code);
    if (!item)
        return ScanOutcome::NotInCatalogue;
    if (!SameLines(shown, CartLines(db, action, charge, false)))
        return ScanOutcome::Changed;
    // The id is taken before the merge test and is used only when a new line is inserted.
    const qint64 id = platform::NewId(db, CartTable(action), QStringLiteral("id"));
    // The rows are ordered by id, so the line that grows is the charge's first line of the code.
    auto rs = db.OpenRecordset(QStringLiteral("select id, quantity, subtotal from ") + QuotedCartTable(action) +
                               QStringLiteral(" where charge=") + Quote(charge) + QStringLiteral(" and code=") +
                               Quote(code) + QStringLiteral(" order by id"));
    if (!rs->Eof()) {
        // Worked example: a line of quantity 2 at net price 5000 becomes quantity 3 with total
        // 15000, and its price and discount stay.
        const double q = StoredNumber(rs->Fields(QStringLiteral("quantity")).Value()) + 1;
        const double net = StoredNumber(rs->Fields(QStringLiteral("subtotal")).Value());
        db.Execute(QStringLiteral("update ") + QuotedCartTable(action) + QStringLiteral(" set quantity=") + Num(q) +
                   QStringLiteral(", `total`=") + Num(net * q) + QStringLiteral(" where id=") +
                   idText(rs->Fields(QStringLiteral("id")).toLongLong()));
    } else {
        CartLine l;
        l.code = item->code;
        l.category = item->category;
        l.name = item->name;
        l.price = item->price;
        l.discount = item->discount;
        // A new line's net price is the list price itself. The catalogue percent is kept in
        // discount but not applied, so the line goes in at quantity 1 with total = price.
        l.subtotal = item->price;
        l.satuan = item->satuan;
        db.Execute(insertLineSql(action, id, charge, l, 1, item->price));
    }
    tx.commit();
    return ScanOutcome::Added;
}

} // namespace cashier
