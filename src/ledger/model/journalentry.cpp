/*
 * Checks a journal entry typed in a dialog, turns it into a cashier journal row, and adds,
 * rewrites or deletes rows of the cash table inside a database transaction. CheckEntry screens an
 * entry before MakeJournalRow builds the row that AddJournalEntry inserts or RewriteJournalEntry
 * writes over an ID. A rewrite or delete first locks the ID's rows, then reads them again and goes
 * ahead only while they still match what was loaded or shown. Otherwise the call returns Gone,
 * Changed or false, and GoneMessage, ChangedMessage or NotAsShownMessage words the refusal.
 * ReadJournalRow supplies the stored row these comparisons use, with every column kept as text.
 */
#include "ledger/model/journalentry.h"

#include "cashier/model/actions.h"
#include "cashier/model/arithmetic.h"
#include "cashier/model/cartops.h"
#include "catalogue/model/catalogue.h"
#include "data/db.h"
#include "data/owntext.h"
#include "data/sqltext.h"
#include "ledger/model/journalreport.h"
#include "ledger/model/reports.h"

#include <algorithm>

namespace ledger {

using platform::Num;
using platform::Quote;
using platform::StoredNumber;

namespace {

// The figures of the entry are those the stored row shows when loaded.
bool FiguresAsLoaded(const JournalEntry& e, const StoredJournalRow& row)
{
    // The stored numbers are formatted and parsed again by the same functions that read the
    // dialog's boxes, so a figure that differs only in how it is written still counts as loaded.
    return cashier::AmountOf(e.price) == cashier::AmountOf(platform::FormatAmount(row.subtotal)) &&
           cashier::QuantityOf(e.quantity) == cashier::QuantityOf(cashier::QuantityFieldText(row.quantity)) &&
           cashier::AmountOf(e.total) == cashier::AmountOf(platform::FormatAmount(row.amount));
}

} // namespace

// The first failing check decides the result. loaded is null for a new entry; for an edited one it
// lets a stored total that never matched pass as long as none of the three figures was touched.
EntryProblem CheckEntry(const JournalEntry& e, const StoredJournalRow* loaded)
{
    // The word Unknown counts as no action, the same as an empty one.
    if (e.action == QLatin1String("Unknown") || e.action.isEmpty())
        return EntryProblem::NoAction;
    if (e.code.isEmpty())
        return EntryProblem::NoCode;
    if (e.name.isEmpty())
        return EntryProblem::NoName;
    // A quantity that is no number (pasted, or loaded in another form) is
    // refused like an empty one instead of reaching the statement.
    bool ok = false;
    const double q = platform::ParseQuantity(e.quantity, &ok);
    // A zero quantity counts as missing, since it would book nothing.
    if (!ok || q == 0)
        return EntryProblem::NoQuantity;
    // A row books its amount on its kind's side: a negative one would land
    // on the other, where the item reports and the recapitulation of the
    // same range no longer agree. The cashier refuses such a line too.
    if (q < 0 || cashier::AmountOf(e.price) < 0 || cashier::AmountOf(e.total) < 0)
        return EntryProblem::Negative;
    // The total the dialog computes is the price box's figure times the
    // quantity, shown whole by the one rounding rule.
    const double computed = platform::RoundAmount(cashier::AmountOf(cashier::LineTotalText(e.quantity, e.price)));
    // Example: quantity 3 and price 1000 compute 3000, so a total of 2999 is refused. The one
    // exception is an entry whose price, quantity and total all still equal the loaded row's. Both
    // sides are rounded first, so fractions that round alike agree.
    if (platform::RoundAmount(cashier::AmountOf(e.total)) != computed && !(loaded && FiguresAsLoaded(e, *loaded)))
        return EntryProblem::TotalDisagrees;
    return EntryProblem::None;
}

// Returns an empty string for None, so an empty message means the entry passed.
QString ProblemMessage(EntryProblem p)
{
    switch (p) {
    case EntryProblem::NoAction: return QStringLiteral("Aksi belum diisi");
    case EntryProblem::NoCode: return QStringLiteral("Kode belum diisi");
    case EntryProblem::NoName: return QStringLiteral("Deskripsi belum diisi");
    case EntryProblem::NoQuantity: return QStringLiteral("Quantity belum diisi");
    case EntryProblem::Negative:
        return platform::OwnText("cTotalNegative", QStringLiteral("Total tidak boleh negatif"));
    case EntryProblem::TotalDisagrees:
        return platform::OwnText("cTotalDisagrees", QStringLiteral("Total tidak sama dengan Sub Total x Quantity"));
    case EntryProblem::None: break;
    }
    return QString();
}

// The key joins the fields with '|' behind a fixed prefix, so entries with equal fields share a
// key. Cashier and unit are not part of it.
QString EntryKey(const JournalEntry& e)
{
    return QStringList{QStringLiteral("journal row"),
                       e.action,
                       e.moment.toString(Qt::ISODate),
                       e.note,
                       e.warehouse,
                       e.charge,
                       e.code,
                       e.name,
                       e.price,
                       e.quantity,
                       e.total}
        .join(QLatin1Char('|'));
}

// Price and discount come from the item found for the action and code; if none is found they keep
// JournalRow's defaults. Subtotal holds the dialog's price box, and the total is booked on the
// side that DebitSide picks for the action.
cashier::JournalRow MakeJournalRow(platform::DbConnection& db, const JournalEntry& e)
{
    cashier::JournalRow r;
    r.category = e.action;
    r.moment = e.moment;
    r.note = e.note;
    r.cashier = e.cashier;
    r.warehouse = e.warehouse;
    r.charge = e.charge;
    r.code = e.code;
    r.description = e.name;
    if (const std::optional<cashier::ItemRecord> item = cashier::FindItem(db, e.action, e.code)) {
        r.price = item->price;
        r.discount = item->discount;
    }
    r.subtotal = cashier::AmountOf(e.price);
    r.quantity = cashier::QuantityOf(e.quantity);
    r.unit = e.unit;
    cashier::BookAmount(r, cashier::AmountOf(e.total), cashier::DebitSide(e.action));
    return r;
}

// Writes every column except ID and No, so a rewrite keeps both. Texts go through Quote, numbers
// through Num, and the date through dbKind's literal form.
QString JournalUpdateSql(const cashier::JournalRow& r, qint64 id, const QString& dbKind)
{
    const QString date = platform::DateLiteral(dbKind, r.moment.toString(QStringLiteral("yyyy-MM-dd")));
    const QStringList pairs = {
        QStringLiteral("Category=") + Quote(r.category),
        QStringLiteral("Moment=") + date,
        QStringLiteral("Keterangan=") + Quote(r.note),
        QStringLiteral("Cashier=") + Quote(r.cashier),
        QStringLiteral("Warehouse=") + Quote(r.warehouse),
        QStringLiteral("Charge=") + Quote(r.charge),
        QStringLiteral("Code=") + Quote(r.code),
        QStringLiteral("Description=") + Quote(r.description),
        QStringLiteral("Price=") + Num(r.price),
        QStringLiteral("Discount=") + Num(r.discount),
        QStringLiteral("SubTotal=") + Num(r.subtotal),
        QStringLiteral("Quantity=") + Num(r.quantity),
        QStringLiteral("Unit=") + Quote(r.unit),
        QStringLiteral("Sale=") + Num(r.sale),
        QStringLiteral("Shop=") + Num(r.shop),
        QStringLiteral("Shop_Retur=") + Num(r.shopRetur),
        QStringLiteral("Sale_Retur=") + Num(r.saleRetur),
        QStringLiteral("Cash_In=") + Num(r.cashIn),
        QStringLiteral("Cash_Out=") + Num(r.cashOut),
        QStringLiteral("Debit=") + Num(r.debit),
        QStringLiteral("Credit=") + Num(r.credit),
    };
    return QStringLiteral("update cash set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" where ID=") +
           QString::number(id);
}

qint64 AddJournalEntry(platform::DbConnection& db, const QString& dbKind, const JournalEntry& e)
{
    cashier::JournalRow r = MakeJournalRow(db, e);
    platform::DbTransaction tx(db);
    // The numbers are read inside the transaction so that the next ID is drawn where the insert
    // takes place. Example: a lastId of 41 gives the new row ID 42.
    const cashier::SaveNumbers numbers = cashier::NextNumbers(db);
    r.id = numbers.lastId + 1;
    r.no = numbers.no;
    db.Execute(cashier::JournalInsertSql(r, dbKind));
    tx.commit();
    return r.id;
}

namespace {

// On a server the rows of the ID stay locked from the check to the commit,
// so that another till's write to them waits (a database file is locked
// whole by the write transaction already).
void LockRows(platform::DbConnection& db, qint64 id)
{
    // The count is discarded; the select is issued only for its row locks.
    if (db.isOdbc())
        db.GetValue(QStringLiteral("select count(*) from cash where ID=") + QString::number(id) +
                    QStringLiteral(" for update"));
}

} // namespace

Rewrite RewriteJournalEntry(platform::DbConnection& db, const QString& dbKind, const StoredJournalRow& loaded,
                            const JournalEntry& e, StoredJournalRow* now)
{
    // The row is built before the transaction opens, so the item lookup in MakeJournalRow takes
    // place outside the lock.
    const cashier::JournalRow r = MakeJournalRow(db, e);
    platform::DbTransaction tx(db);
    LockRows(db, loaded.id);
    const std::optional<StoredJournalRow> stored = ReadJournalRow(db, loaded.id);
    // A rewrite keeps ID and transaction number; a row written in the place
    // of a deleted one draws the next number.
    if (!stored || stored->no != loaded.no)
        return Rewrite::Gone;
    // Columns are compared as text, so a change to any column since loading, even one the dialog
    // never shows, returns Changed. The caller gets the current row through now if it passed one.
    if (stored->columns != loaded.columns) {
        if (now)
            *now = *stored;
        return Rewrite::Changed;
    }
    db.Execute(JournalUpdateSql(r, loaded.id, dbKind));
    tx.commit();
    return Rewrite::Saved;
}

// One ID can give several lines. The row counts as shown only when there is at least one line and
// every line equals shownLine exactly.
bool JournalRowShown(platform::DbConnection& db, qint64 id, const QString& shownLine, bool warehouseColumn)
{
    const QStringList lines = JournalLinesOfId(db, id, warehouseColumn);
    return !lines.isEmpty() &&
           std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return l == shownLine; });
}

// The check and the delete run under the same lock and transaction, so a row changed after it was
// shown is never deleted; false tells the caller nothing was removed.
bool DeleteJournalRow(platform::DbConnection& db, qint64 id, const QString& shownLine, bool warehouseColumn)
{
    platform::DbTransaction tx(db);
    LockRows(db, id);
    if (!JournalRowShown(db, id, shownLine, warehouseColumn))
        return false;
    db.Execute(QStringLiteral("delete from `cash` where ID=") + QString::number(id));
    tx.commit();
    return true;
}

// Only the first record with the ID is read; no record gives nullopt.
std::optional<StoredJournalRow> ReadJournalRow(platform::DbConnection& db, qint64 id)
{
    auto rs = db.OpenRecordset(QStringLiteral("select * from cash where ID=") + QString::number(id));
    if (rs->Eof())
        return std::nullopt;
    auto text = [&rs](const char* name) { return rs->Fields(QLatin1String(name)).toString(); };
    auto number = [&rs](const char* name) { return StoredNumber(rs->Fields(QLatin1String(name)).Value()); };
    StoredJournalRow row;
    row.id = id;
    row.no = static_cast<qint64>(number("no"));
    row.category = text("Category");
    // Only the first ten characters are parsed, so a stored time of day is dropped.
    row.moment = QDate::fromString(text("moment").left(10), QStringLiteral("yyyy-MM-dd"));
    row.warehouse = text("warehouse");
    row.charge = text("charge");
    row.code = text("Code");
    row.description = text("Description");
    row.subtotal = number("SubTotal");
    row.quantity = number("quantity");
    row.note = text("Keterangan");
    // The amount is the sum of the two columns, which is what FiguresAsLoaded compares with the
    // entry's total.
    row.amount = number("Debit") + number("Credit");
    for (int i = 0; i < rs->columnCount(); ++i)
        row.columns << rs->Fields(i).toString();
    return row;
}

// Gives the category's position among the first six action words, or -1 when it matches none.
int ActionIndex(const QString& category)
{
    for (int i = 0; i < 6; ++i)
        if (cashier::ActionWord(i) == category)
            return i;
    return -1;
}

// Reserved codes and actions at position 4 or 5 are refused. An empty string means the row may be
// edited, which includes a category that matches no action word.
QString RewriteRefusal(const StoredJournalRow& row)
{
    if (catalogue::IsReservedCode(row.code))
        return platform::OwnText("cRowNotEditable", QStringLiteral("Baris %1 tidak dapat diubah di sini"))
            .arg(row.code.toUpper() == QLatin1String("DS") ? QStringLiteral("Diskon") : QStringLiteral("PPN"));
    if (ActionIndex(row.category) >= 4)
        return platform::OwnText("cRowNotEditable", QStringLiteral("Baris %1 tidak dapat diubah di sini"))
            .arg(ShownCategory(row.category));
    return QString();
}

QString GoneMessage(qint64 id)
{
    return platform::OwnText("cIdGone", QStringLiteral("Data dengan ID '%1' sudah tidak ada")).arg(id);
}

QString ChangedMessage(qint64 id)
{
    return platform::OwnText("cIdChanged", QStringLiteral("Data dengan ID '%1' telah diubah di tempat lain")).arg(id);
}

QString NotAsShownMessage(platform::DbConnection& db, qint64 id, const QString& shownLine)
{
    const std::optional<StoredJournalRow> now = ReadJournalRow(db, id);
    // The same transaction number under the ID means the row is still there but different; no row,
    // or another number, means it is gone.
    return now && now->no == LineNo(shownLine) ? ChangedMessage(id) : GoneMessage(id);
}

} // namespace ledger
