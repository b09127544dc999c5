/*
 * Builds the synthetic shop database the bench measures on, and checks whether an existing file
 * still fits a Scale. MakeData fills a copy of the schema inside one transaction. Before it
 * starts, it drops the triggers, the summary tables and the indexes of cash and stockflow. It then
 * inserts the catalogue, recipes, contacts, journal and stock movements, spread over every day of
 * a span, and finally recreates the saved indexes. DataSpan accepts a file only when its row
 * counts match the Scale, and returns the dates its journal covers. ItemCode and StockCode give
 * the codes shared by every table, so that rows refer to each other.
 */
#include "data.h"

#include "bare.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <vector>

Span SpanMadeOn(const QDate& day)
{
    // The span ends 30 days after the given day, so the data stays current for about a month. It
    // starts on the first of that month ten years earlier: a day in mid-March gives a last day in
    // mid-April, and a first day on the 1st of April ten years back.
    const QDate last = day.addDays(30);
    return {QDate(last.year() - 10, last.month(), 1), last};
}

QString KeptFile(const QString& setting, const Scale& scale)
{
    // An empty setting means nothing is kept between runs; main then puts the file in its scratch
    // folder.
    if (setting.isEmpty())
        return QString();
    QString prefix = setting;
    // An existing folder, or a name ending in a slash, gets "orvbench-" files inside it. A name
    // ending in .cdb loses the extension and takes a dash. Anything else is a prefix as it stands.
    // So "keep/" with scale "1M" gives "keep/orvbench-1M.cdb", and "x.cdb" gives "x-1M.cdb".
    if (QFileInfo(setting).isDir() || setting.endsWith(QLatin1Char('/')))
        prefix = QDir(setting).filePath(QStringLiteral("orvbench-"));
    else if (setting.endsWith(QLatin1String(".cdb")))
        prefix = setting.chopped(4) + QLatin1Char('-');
    return prefix + QLatin1String(scale.name) + QStringLiteral(".cdb");
}

QString KeptServerFolder(const QString& setting)
{
    const QString file = KeptFile(setting, kScales[0]);
    // Cuts the first scale's name plus ".cdb" off its file name and appends "mariadb":
    // "keep/orvbench-1M.cdb" loses 2 + 4 = 6 characters and becomes "keep/orvbench-mariadb".
    return file.isEmpty() ? QString() : file.chopped(int(qstrlen(kScales[0].name) + 4)) + QStringLiteral("mariadb");
}

QByteArray ItemCode(int i)
{
    char code[16];
    // Zero-padded to five digits (42 gives "I00042"); larger numbers simply grow longer, and any
    // int fits the 16-byte buffer.
    std::snprintf(code, sizeof code, "I%05d", i);
    return QByteArray(code);
}

QByteArray StockCode(int i)
{
    char code[16];
    std::snprintf(code, sizeof code, "S%04d", i);
    return QByteArray(code);
}

Span DataSpan(const QString& file, const Scale& scale)
{
    if (!QFileInfo::exists(file))
        return {};
    try {
        Bare db(file);
        // MakeData numbers journal and stockflow rows from 1, so their highest id equals their row
        // count. Any mismatch, a missing file, or a failure to open or query it gives an empty
        // Span. Its invalid first date makes the caller make the data again.
        if (db.value(QStringLiteral("select max(ID) from cash")).toLongLong() != scale.journal ||
            db.value(QStringLiteral("select max(id) from stockflow")).toLongLong() != scale.movements ||
            db.value(QStringLiteral("select count(*) from inventory")).toLongLong() != scale.items ||
            db.value(QStringLiteral("select count(*) from Customer")).toLongLong() != scale.contacts)
            return {};
        // The first and last journal Moment, read as ISO dates, give the days the data covers.
        return {QDate::fromString(db.value(QStringLiteral("select min(Moment) from cash")).toString(), Qt::ISODate),
                QDate::fromString(db.value(QStringLiteral("select max(Moment) from cash")).toString(), Qt::ISODate)};
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

struct Index {
    QByteArray name;
    QByteArray sql;
};

// The indexes of the two big tables, taken off for the bulk insert and
// built again afterwards: one sort each instead of ten million inserts in
// the middle of a tree.
std::vector<Index> TakeIndexesOff(Bare& db)
{
    // Only indexes with SQL text are listed; the automatic indexes that constraints create have
    // none and cannot be dropped.
    std::vector<Index> indexes;
    {
        // The reading statement lives in its own block, so it is finished before any index is
        // dropped.
        Statement st(db, "select name, sql from sqlite_master where type='index' and sql is not null and "
                         "tbl_name in ('cash', 'stockflow')");
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
    }
    for (const Index& i : indexes)
        db.exec(QByteArray("drop index \"" + i.name + "\"").constData());
    // The create statements are returned with the names; MakeData runs them again after its
    // commit.
    return indexes;
}

// Totals kept by triggers would be written once for every row of the bulk
// insert; the program's login builds them from the finished tables.
void TakeSummariesOff(Bare& db)
{
    std::vector<QByteArray> triggers;
    {
        // As with the indexes, the names are all read and the statement closed before anything is
        // dropped.
        Statement st(db, "select name from sqlite_master where type='trigger'");
        while (sqlite3_step(st) == SQLITE_ROW)
            triggers.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    for (const QByteArray& t : triggers)
        db.exec(QByteArray("drop trigger \"" + t + "\"").constData());
    // Each of the two summary tables is dropped only where the schema has it.
    for (const char* table : {"cashtotal", "stockmonth"})
        if (db.hasTable(table))
            db.exec((QByteArray("drop table ") + table).constData());
}

} // namespace

// Opens the file and strips the triggers and summary tables from it, for callers outside this
// file.
void TakeSummariesOff(const QString& file)
{
    Bare db(file);
    TakeSummariesOff(db);
}

namespace {

// "what i" in the caller's buffer, for the insert that reads it next;
// returns its length.
int NameOf(char (&text)[64], const char* what, int i)
{
    // snprintf's return value is the length of the text, which the insert binds without measuring
    // it again.
    return int(std::snprintf(text, sizeof text, "%s %d", what, i));
}

void InsertCatalogue(Bare& db, const Scale& scale)
{
    char text[64];
    {
        // Stock codes run from S0000 up to kStockItems - 1; the recipes and stock movements refer
        // to them.
        Statement stock(db, "insert into stock values(?, ?, 'Gram')");
        for (int i = 0; i < kStockItems; ++i) {
            stock.text(1, StockCode(i));
            stock.text(2, text, NameOf(text, "Stock item", i));
            stock.insert();
        }
    }
    // Both item lists get the same rows. The category cycles through 20 names, and the price
    // through 97 steps of 250 from 1000: item 100 costs 1000 + 3 × 250 = 1750. Every third item
    // gets 5 in the fifth column.
    for (const char* table : {"SaleItems", "ShopItems"}) {
        const QByteArray sql = QByteArray("insert into ") + table + " values(?, ?, ?, ?, ?, 'Pcs')";
        Statement st(db, sql.constData());
        for (int i = 0; i < scale.items; ++i) {
            st.text(1, ItemCode(i));
            st.text(2, text, NameOf(text, "Category", i % 20));
            st.text(3, text, NameOf(text, "Item number", i));
            st.number(4, 1000 + (i % 97) * 250);
            st.number(5, i % 3 == 0 ? 5 : 0);
            st.insert();
        }
    }
    // One inventory row per item: the count that DataSpan checks against scale.items.
    Statement inventory(db, "insert into inventory values(?)");
    for (int i = 0; i < scale.items; ++i) {
        inventory.text(1, ItemCode(i));
        inventory.insert();
    }
}

// The items of the bench's sale take two stock items each, when sold and
// when bought.
void InsertRecipes(Bare& db)
{
    // Recipe ids keep counting across both tables, so each id is unique: 1 to 2 × kSaleLines in
    // stocksale, and then onward in stockshop.
    int recipe = 0;
    for (const char* table : {"stocksale", "stockshop"}) {
        const QByteArray sql = QByteArray("insert into ") + table + " values(?, ?, ?, '0,5')";
        Statement st(db, sql.constData());
        for (int i = 0; i < kSaleLines; ++i)
            for (int k = 0; k < 2; ++k) {
                st.integer(1, ++recipe);
                // Item i takes stock items i and i + 500: item 3 takes S0003 and S0503. These name
                // stock items made above only while i + 500 is below kStockItems.
                st.text(2, StockCode(i + k * 500));
                st.text(3, ItemCode(i));
                st.insert();
            }
    }
}

void InsertContacts(Bare& db, const Scale& scale)
{
    char text[64];
    {
        Statement contact(db, "insert into Customer values(?, ?, ?, ?, '')");
        for (int i = 0; i < scale.contacts; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "C%06d", i);
            contact.text(1, code);
            contact.text(2, text, NameOf(text, "Customer", i));
            char address[32];
            std::snprintf(address, sizeof address, "Jl. Mawar %d", i % 300);
            contact.text(3, address);
            char phone[32];
            // Adding i makes each contact's phone number distinct.
            std::snprintf(phone, sizeof phone, "0812%07d", 100000 + i);
            contact.text(4, phone);
            contact.insert();
        }
    }
    // A single warehouse, G1, which every journal row names.
    db.exec("insert into Warehouse values('G1', 'Gudang Utama', '', '', '')");
}

// Six sales for every purchase, cash in and cash out; four rows a number;
// the rows spread evenly over the days.
void InsertJournal(Bare& db, const Scale& scale, const std::vector<QByteArray>& days)
{
    const char* kinds[] = {"Sale", "Sale", "Sale", "Sale", "Sale", "Sale", "Shop", "Cash In", "Cash Out"};
    char text[64];
    Statement cash(db, "insert into cash values(?, ?, ?, ?, '', 'Admin', 'G1', 'Umum', ?, ?, ?, 0, ?, ?, "
                       "'Pcs', ?, ?, 0, 0, ?, ?, ?, ?)");
    for (int i = 0; i < scale.journal; ++i) {
        // Four consecutive rows share a number, and the number's remainder by 9 picks the kind.
        // Rows 0–3 are number 1, a Sale; rows 24–27 are number 7, Cash In.
        const int number = i / 4 + 1;
        const int kind = number % 9;
        // Stepping by 7 modulo the item count spreads a number's four rows over different items.
        const int item = int((qint64(i) * 7) % scale.items);
        // The price matches the catalogue's price for the item: item 100 at quantity 2 (i % 3 ==
        // 1) gives 1750 × 2 = 3500.
        const double price = 1000 + (item % 97) * 250, quantity = 1 + i % 3, amount = price * quantity;
        const bool sale = kind < 6, shop = kind == 6, in = kind == 7, out = kind == 8;
        cash.integer(1, i + 1);
        cash.integer(2, number);
        cash.text(3, kinds[kind]);
        // Row i takes day i × days / rows, so the days get equal shares, in order. With 1,000,000
        // rows over 3,650 days, row 500,000 falls on day 1,825. The product is taken in 64 bits,
        // because ten million rows times thousands of days exceeds an int.
        cash.text(4, days[size_t(qint64(i) * qint64(days.size()) / scale.journal)]);
        cash.text(5, ItemCode(item));
        cash.text(6, text, NameOf(text, "Item number", item));
        cash.number(7, price);
        cash.number(8, price);
        cash.number(9, quantity);
        // Exactly one of the four kind parameters holds the amount. Sales and cash in then count
        // as money in (parameter 14), and purchases and cash out as money out (parameter 15).
        cash.number(10, sale ? amount : 0);
        cash.number(11, shop ? amount : 0);
        cash.number(12, in ? amount : 0);
        cash.number(13, out ? amount : 0);
        cash.number(14, sale || in ? amount : 0);
        cash.number(15, sale || in ? 0 : amount);
        cash.insert();
    }
}

void InsertStockFlow(Bare& db, const Scale& scale, const std::vector<QByteArray>& days)
{
    const char* moves[] = {"Sale", "Sale", "Sale", "Shop", "Opname", "Sale Retur", "Shop Retur"};
    char text[64];
    Statement flow(db, "insert into stockflow values(?, ?, ?, ?, ?, 'Gram', ?, ?)");
    for (int i = 0; i < scale.movements; ++i) {
        const int kind = i % 7;
        // Stepping by 13 modulo kStockItems spreads neighbouring movements over different stock
        // items.
        const int item = int((qint64(i) * 13) % kStockItems);
        // Purchases, sale returns and every Opname at an even i are stock in, 2 to 6 units in
        // parameter 6; the rest go out, 1 to 3 units in parameter 7. For example, i = 4 is an
        // Opname at an even i, so 2 + 4 % 5 = 6 units come in.
        const bool in = kind == 3 || kind == 5 || (kind == 4 && i % 2 == 0);
        flow.integer(1, i + 1);
        flow.text(2, days[size_t(qint64(i) * qint64(days.size()) / scale.movements)]);
        flow.text(3, moves[kind]);
        flow.text(4, StockCode(item));
        flow.text(5, text, NameOf(text, "Stock item", item));
        flow.number(6, in ? 2 + i % 5 : 0);
        flow.number(7, in ? 0 : 1 + i % 3);
        flow.insert();
    }
}

} // namespace

void MakeData(const QString& file, const Scale& scale, const Span& span)
{
    Bare db(file);
    // No rollback journal and no syncing: the file is a fresh copy, which main copies again on the
    // next attempt if this one fails.
    db.exec("pragma journal_mode=off");
    db.exec("pragma synchronous=off");
    // A negative cache size counts KiB in SQLite: 262,144 KiB is a 256 MiB page cache.
    db.exec("pragma cache_size=-262144");
    db.exec("pragma threads=4");
    TakeSummariesOff(db);
    // The indexes are dropped outside the transaction and rebuilt after it, so the inserts never
    // update them.
    const std::vector<Index> indexes = TakeIndexesOff(db);
    db.exec("begin");
    std::vector<QByteArray> days;
    // Every day from first to last inclusive, as ISO text; the journal and stock rows pick their
    // day from this list.
    for (QDate d = span.first; d <= span.last; d = d.addDays(1))
        days.push_back(d.toString(Qt::ISODate).toLatin1());
    InsertCatalogue(db, scale);
    InsertRecipes(db);
    InsertContacts(db, scale);
    InsertJournal(db, scale, days);
    InsertStockFlow(db, scale, days);
    db.exec("commit");
    // Each saved index is rebuilt with one sort over its finished table.
    for (const Index& i : indexes)
        db.exec(i.sql.constData());
    // No "analyze": the program never runs it, so a shop's database has no
    // statistics, and its queries are planned as they are here.
}
