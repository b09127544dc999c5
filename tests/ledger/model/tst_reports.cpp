// The report builders, print lines, export workbook and amount rebuild on a
// fresh copy of the template database holding a hand-made journal: a sale
// with a discount ("DS") and a tax ("PN") row, an older sale stored under the
// Indonesian word, a purchase, cash in and out, a purchase return, and a row
// of a kind word nobody knows.
#include "cashier/model/cart.h"
#include "cashier/model/journal.h"
#include "data/db.h"
#include "data/sqltext.h"
#include "data/summaries.h"
#include "ledger/model/amounts.h"
#include "ledger/model/itemreport.h"
#include "ledger/model/journalreport.h"
#include "ledger/model/recapreport.h"
#include "ledger/model/reportexport.h"
#include "ledger/model/reportprint.h"
#include "ledger/model/reports.h"
#include "ledger/model/stockreport.h"
#include "support/datafixture.h"
#include "support/testserver.h"
#include "support/workbook.h"
#include "support/xlsxread.h"

#include <QFile>
#include <QTest>

using namespace ledger;

namespace {

QString L(const QString& s, int w)
{
    return s.leftJustified(w, QLatin1Char(' '), true);
}
QString R(const QString& s, int w)
{
    return s.rightJustified(w, QLatin1Char(' '), true);
}

struct Row {
    int id, no;
    QString category, moment, cashier, warehouse, charge, code, description;
    double price, discount, subtotal;
    QString quantity, unit;
    double amount, debit, credit;
};

// The export held whole: the reference that the export written as its rows
// are read must equal. Borders on the report's whole columns; the font and
// the widths on A to L, whatever the report. Nothing for a page outside 0
// to 6.
std::optional<platform::Workbook> ReportWorkbook(const ReportContext& ctx, int page, const QString& reportSql,
                                                 const ReportRange& range, bool warehouseColumn)
{
    const int last = ReportColumnCount(page, warehouseColumn);
    if (last == 0)
        return std::nullopt;
    const int styled = 12;
    platform::Workbook book;
    WriteReport(ctx, page, reportSql, range, warehouseColumn,
                [&](int row, int col, const platform::Cell& cell) { book.cell(row, col) = cell; });
    book.setColumnBorder(1, last);
    book.setColumnFont(1, styled, QStringLiteral("Tahoma"), 9);
    book.autoFit(1, styled);
    return book;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    std::unique_ptr<platform::DbConnection> db;

    ReportContext ctx()
    {
        return {*db, DataFixture::dbKind(), [](const QString& key) { return key; }};
    }
    static ReportRange day(const QString& from, const QString& to)
    {
        return {QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)};
    }

    void insert(const Row& r)
    {
        static const QStringList kinds = {"Sale", "Shop", "Shop Retur", "Sale Retur", "Cash In", "Cash Out"};
        QStringList amounts;
        for (const QString& k : kinds)
            amounts << QString::number(k == r.category || (k == "Sale" && r.category == "Jual") ? r.amount : 0);
        db->Execute(QStringLiteral("insert into cash values(%1, %2, '%3', '%4', '', '%5', '%6', '%7', '%8', '%9', ")
                        .arg(r.id)
                        .arg(r.no)
                        .arg(r.category, r.moment, r.cashier, r.warehouse, r.charge, r.code, r.description) +
                    QStringLiteral("%1, %2, %3, %4, '%5', %6, %7, %8)")
                        .arg(r.price)
                        .arg(r.discount)
                        .arg(r.subtotal)
                        .arg(r.quantity, r.unit, amounts.join(", "))
                        .arg(r.debit)
                        .arg(r.credit));
    }
    void flow(int id, const QString& moment, const QString& category, const QString& code, const QString& description,
              const QString& unit, double in, double out)
    {
        db->Execute(QStringLiteral("insert into stockflow values(%1, '%2', '%3', '%4', '%5', '%6', %7, %8)")
                        .arg(id)
                        .arg(moment, category, code, description, unit)
                        .arg(in)
                        .arg(out));
    }

    // An item report as the row query and the footer's queries give it,
    // each figure of the footer read by a query of its own.
    QStringList fromRowQuery(const ReportRange& range, int page)
    {
        QStringList lines{L("tCode", 8) + " " + L("tDescription", 30) + " " + R("tPrice", 15) + " " +
                              R("tQuantity", 15) + " " + R("tTotal", 15),
                          QString(184, '-')};
        for (auto rs = db->OpenRecordset(ItemReportSql(ctx(), range, page)); !rs->Eof(); rs->MoveNext()) {
            const double price = rs->Fields(QStringLiteral("avg_price")).toDouble();
            const double quantity = rs->Fields(QStringLiteral("sum_quantity")).toDouble();
            lines << L(rs->Fields(QStringLiteral("code")).toString(), 8) + " " +
                         L(rs->Fields(QStringLiteral("description")).toString(), 30) + " " +
                         R(price == 0 ? QStringLiteral("-") : platform::FormatAmount(price), 15) + " " +
                         R(quantity == 0
                               ? QStringLiteral("-")
                               : platform::FormatNumber(quantity) + " " + rs->Fields(QStringLiteral("unit")).toString(),
                           15) +
                         " " + R(platform::FormatAmount(rs->Fields(QStringLiteral("total")).toDouble()), 15);
        }
        if (lines.size() == 2)
            return lines;
        const bool debit = page == Sales || page == CashIn;
        const QString side = debit ? "debit" : "credit", other = debit ? "credit" : "debit";
        const QString where = DateCondition(ctx(), range) + " and (category=" + platform::Quote(GetPage(page)) +
                              " or category=" + platform::Quote(GetPage2(page)) + ")";
        auto figure = [&](const QString& column, const QString& codes) {
            const QString from = " from cash where " + codes + " and " + where;
            if (platform::StoredNumber(db->GetValue("select count(" + column + ")" + from)) == 0)
                return 0.0;
            return platform::RoundAmount(platform::StoredNumber(db->GetValue("select sum(" + column + ")" + from)));
        };
        const double total = figure(side, "code <> 'DS' and code <> 'PN'");
        const double discount = figure(other, "code = 'DS'"), tax = figure(side, "code = 'PN'");
        auto footer = [](const QString& title, double v) {
            return R(title, 71) + " " + R(platform::FormatAmount(v), 15);
        };
        lines << QString(184, '-') << footer("tTotal", total);
        if (discount > 0 || tax > 0)
            lines << QString();
        if (discount > 0)
            lines << footer("tDiscount", discount);
        if (tax > 0)
            lines << footer("tTax", tax);
        if (discount > 0 || tax > 0)
            lines << QString() << footer("tTotal", total - discount + tax);
        return lines;
    }

private slots:
    void init()
    {
        // The long ranges here are read in parts, however few their rows.
        SetFileRowsReadInParts(0);
        fx = std::make_unique<DataFixture>(QStringList{QStringLiteral("Empty.tdb")});
        db = std::make_unique<platform::DbConnection>();
        fx->openTemplate(*db);
        const QList<Row> rows = {
            {1, 1, "Sale", "2026-03-08", "Budi", "Gudang Utama", "Meja 1", "KOP", "Kopi Susu", 20000, 0, 20000, "2",
             "Gelas", 40000, 40000, 0},
            {2, 1, "Sale", "2026-03-08", "Budi", "Gudang Utama", "Meja 1", "DS", "Diskon", 40000, 0, 40000, "10", "%",
             -4000, 0, 4000},
            {3, 1, "Sale", "2026-03-08", "Budi", "Gudang Utama", "Meja 1", "PN", "PPN", 36000, 0, 36000, "10", "%",
             3600, 3600, 0},
            {4, 2, "Shop", "2026-03-08", "Ani", "", "Toko Gula", "GPA", "Gula Pasir", 15000, 0, 15000, "1.5", "Kg",
             22500, 0, 22500},
            {5, 3, "Cash Out", "2026-03-08", "Ani", "", "Pak Listrik", "LSTR", "Listrik PLN", 1500000, 0, 1500000, "1",
             "", 1500000, 0, 1500000},
            {6, 4, "Jual", "2026-03-07", "Budi", "", "Meja 2", "KOP", "Kopi Susu", 20000, 0, 20000, "1", "Gelas", 20000,
             20000, 0},
            {7, 5, "Cash In", "2026-03-09", "Budi", "", "Pemilik", "MODAL", "Modal Awal Kas", 500000, 0, 500000, "1",
             "", 500000, 500000, 0},
            {8, 6, "Shop Retur", "2026-03-08", "Ani", "", "Toko Gula", "GPA", "Gula Pasir", 15000, 0, 0, "0", "Kg",
             5000, 5000, 0},
            {9, 7, "Koreksi", "2026-03-08", "Budi", "", "Kas", "KR", "Koreksi Kas", 0, 0, 0, "0", "", 0, 100, 0},
        };
        for (const Row& r : rows)
            insert(r);
    }
    void cleanup()
    {
        db.reset();
        fx.reset();
    }

    // A sale as the cashier saves it (two lines, 10 % discount, 10 % tax)
    // reads back in the sales report with its discount and tax, and the
    // final total is the amount that was due.
    void savedSaleInTheReports()
    {
        db->Execute(QStringLiteral("delete from cash"));
        cashier::SaveHeader h;
        h.action = QStringLiteral("Sale");
        h.charge = QStringLiteral("Meja 5");
        h.date = QDate(2026, 3, 10);
        h.cashier = QStringLiteral("Budi");
        h.discount = QStringLiteral("10");
        h.discountN = QStringLiteral("-7,500"); // the totals field shows it negative
        h.tax = QStringLiteral("10");
        h.taxN = QStringLiteral("6,750");
        cashier::CartLine kopi{1, "KOP", "Minuman", "Kopi Susu", 20000, 0, 20000, 2, "Gelas", 40000, true};
        cashier::CartLine roti{2, "ROTI", "Makanan", "Roti Bakar", 12500, 0, 12500, 2.5, "Porsi", 35000, true};
        const cashier::SaveRows rows = cashier::MakeSaveRows(*db, h, {kopi, roti}, cashier::NextNumbers(*db));
        for (const QString& sql : rows.statements)
            db->Execute(sql);

        const ReportRange d = day("2026-03-10", "2026-03-10");
        const Report sales = BuildItemReport(ctx(), d, Sales);
        QCOMPARE(sales.lines.mid(2, 2), (QStringList{L("KOP", 8) + " " + L("Kopi Susu", 30) + " " + R("20,000", 15) +
                                                         " " + R("2 Gelas", 15) + " " + R("40,000", 15),
                                                     L("ROTI", 8) + " " + L("Roti Bakar", 30) + " " + R("12,500", 15) +
                                                         " " + R("2.5 Porsi", 15) + " " + R("35,000", 15)}));
        QCOMPARE(sales.lines.mid(5),
                 (QStringList{R("tTotal", 71) + " " + R("75,000", 15), "", R("tDiscount", 71) + " " + R("7,500", 15),
                              R("tTax", 71) + " " + R("6,750", 15), "", R("tTotal", 71) + " " + R("74,250", 15)}));
        // The day's sale column is the amount due; the balance is money in.
        const Report recap = BuildRecap(ctx(), d);
        QCOMPARE(recap.lines[2].mid(11, 15), R("74,250", 15));
        QCOMPARE(recap.lines[2].right(15), R("74,250", 15));
        const Report journal = BuildJournal(ctx(), d, {}, false);
        QCOMPARE(journal.lines.size(), 2 + 4 + 3);
        QCOMPARE(journal.lines[4].mid(59, 8), L("DS", 8));
        QCOMPARE(journal.lines[4].mid(115, 15), R("10 %", 15));
        QCOMPARE(journal.lines.last().mid(131, 31), R("74,250", 31));
        // Rebuilding the amount columns keeps the discount row's amount.
        Ex(*db);
        QCOMPARE(BuildRecap(ctx(), d).lines, recap.lines);
    }

    // Whatever the cashier saves, each item report's final total is the
    // recapitulation's column of its kind over any range. A negative line,
    // whose amount would stand on the other side (which the item reports add
    // up and the column does not), is refused by the save of every kind.
    void itemReportsAreTheRecapitulation()
    {
        db->Execute(QStringLiteral("delete from cash"));
        db->Execute(QStringLiteral("insert into ShopItems values('ROTI', 'Bahan', 'Roti', 8000, 12.5, 'Porsi')"));
        const QList<std::tuple<QString, QString, double, int, QString, QString>> saves = {
            {"Sale", "KOP", 20000, 1, "10", "10"},    {"Sale", "ROTI", 12500, 2, "", "11"},
            {"Shop", "GPA", 15000, 1, "5", ""},       {"Cash In", "MODAL", 500000, 2, "", ""},
            {"Cash Out", "GAS", 210000, 2, "", "10"}, {"Cash Out", "LSTR", 150000, 3, "3", ""}};
        for (const auto& [action, code, price, day, discount, tax] : saves)
            for (const double sign : {-1.0, 1.0}) {
                const double total = platform::RoundAmount(sign * price * 2.5);
                const double base = platform::RoundAmount(total * (1 - discount.toDouble() / 100));
                cashier::AddCartLine(*db, action,
                                     {"Dewi Lestari", code, "", code, sign * price, 0, sign * price, 2.5, "", total});
                const cashier::SaveHeader h{action,
                                            "Dewi Lestari",
                                            QDate(2026, 3, day),
                                            "",
                                            "",
                                            "",
                                            DataFixture::dbKind(),
                                            discount,
                                            platform::FormatAmount(base - total),
                                            tax,
                                            platform::FormatAmount(base * tax.toDouble() / 100)};
                QCOMPARE(cashier::SaveTransaction(*db, h).saved, sign > 0);
                db->Execute(QStringLiteral("delete from `") + action + QStringLiteral("cart`"));
            }
        const auto figure = [](const Report& r, qsizetype from) {
            return r.lines.size() > 2 ? r.lines.last().mid(from, 15).trimmed() : QStringLiteral("0");
        };
        for (const ReportRange& range :
             {day("2026-03-01", "2026-03-01"), day("2026-03-02", "2026-03-02"), day("2000-01-01", "2099-12-31")}) {
            const Report recap = BuildRecap(ctx(), range);
            QCOMPARE(figure(BuildItemReport(ctx(), range, Sales), 72), figure(recap, 11));
            QCOMPARE(figure(BuildItemReport(ctx(), range, Purchases), 72), figure(recap, 27));
            QCOMPARE(figure(BuildItemReport(ctx(), range, CashIn), 72), figure(recap, 59));
            QCOMPARE(figure(BuildItemReport(ctx(), range, CashOut), 72), figure(recap, 75));
        }
        // 50,000 less 5,000 plus 4,500, and 31,250 plus 3,438; the cost of
        // the bread sold stands among the purchases.
        QCOMPARE(figure(BuildRecap(ctx(), day("2026-03-01", "2026-03-03")), 11), QStringLiteral("84,188"));
        QCOMPARE(BuildItemReport(ctx(), day("2026-03-02", "2026-03-02"), Purchases).lines.size(), 5);
    }

    void pageTables()
    {
        QCOMPARE(GetPage(1), QStringLiteral("Jual"));
        QCOMPARE(GetPage2(4), QStringLiteral("Cash Out"));
        QCOMPARE(GetPage(7), QStringLiteral("Summary"));
        QCOMPARE(GetPage2(7), QString());
        QCOMPARE(GetPage(8), QStringLiteral("Stok"));
        QCOMPARE(GetPage(-1), QString());
        QCOMPARE(GetPage2(9), QString());
        QCOMPARE(FilterColumn(2), QStringLiteral("Category"));
        QCOMPARE(ShownCategory(QStringLiteral("Shop Retur")), QStringLiteral("Retur Beli"));
        QCOMPARE(ShownCategory(QStringLiteral("Koreksi")), QStringLiteral("Koreksi"));
        QCOMPARE(ShowDate(QStringLiteral("2010-01-01")), QStringLiteral("01/01/2010"));
        QCOMPARE(ShowDate(QStringLiteral("2024-02-29 13:05:00")), QStringLiteral("29/02/2024"));
        // What is not a day is shown as stored.
        for (const char* stored : {"2023-02-29", "2010-13-01", "2010-1-01", "01/02/2010", "", "kemarin"})
            QCOMPARE(ShowDate(QString::fromLatin1(stored)), QString::fromLatin1(stored));
    }

    // The layout without the warehouse column: a row's cells and id, the "-"
    // cells, the shown kind words, the footer's totals and balance.
    void journalLines()
    {
        const Report r = BuildJournal(ctx(), day("2026-03-08", "2026-03-08"), {}, false);
        QCOMPARE(r.sql, QStringLiteral("select * from cash where moment between '2026-03-08' and '2026-03-08' and "
                                       "`Cashier` like '%' order by ID"));
        // Header, rule, rows 1-5, 8, 9, rule, total, balance.
        QCOMPARE(r.lines.size(), 12);
        const QString blank20(20, ' ');
        QCOMPARE(r.lines[0], L("tNum", 10) + " " + L("tDate", 10) + " " + L("tCashier", 12) + " " + L("tCharge", 12) +
                                 " " + L("tAction", 10) + " " + L("tCode", 8) + " " + L("tDescription", 30) + " " +
                                 R("tPrice", 15) + " " + R("tQuantity", 15) + " " + R("tDebit", 15) + " " +
                                 R("tCredit", 15) + " " + blank20);
        QCOMPARE(r.lines[1], QString(184, '-') + blank20);
        QCOMPARE(r.lines[2], L("1", 10) + " " + L("08/03/2026", 10) + " " + L("Budi", 12) + " " + L("Meja 1", 12) +
                                 " " + L("Jual", 10) + " " + L("KOP", 8) + " " + L("Kopi Susu", 30) + " " +
                                 R("20,000", 15) + " " + R("2 Gelas", 15) + " " + R("40,000", 15) + " " + R("0", 15) +
                                 " " + R("1", 20));
        QCOMPARE(r.lines[2].size(), 183);
        QCOMPARE(r.ids.mid(2, 7), (QVector<qint64>{1, 2, 3, 4, 5, 8, 9}));
        QCOMPARE(r.ids[0] + r.ids[1] + r.ids[9] + r.ids[10] + r.ids[11], 0);
        for (int i : {0, 1, 9, 10, 11})
            QCOMPARE(r.lines[i].right(20).trimmed(), QString());
        QCOMPARE(r.lines[3].right(20).trimmed(), QStringLiteral("2"));

        // A quantity without a unit has no trailing blank; quantity 0 and
        // subtotal 0 show "-"; an unknown kind word shows as stored.
        QCOMPARE(r.lines[6].mid(115, 15), R("1", 15));
        QCOMPARE(r.lines[7].mid(99, 15), R("-", 15));
        QCOMPARE(r.lines[7].mid(115, 15), R("-", 15));
        QCOMPARE(r.lines[7].mid(48, 10), L("Retur Beli", 10));
        QCOMPARE(r.lines[6].mid(48, 10), L("Kas Keluar", 10));
        QCOMPARE(r.lines[8].mid(48, 10), L("Koreksi", 10));
        QCOMPARE(r.lines[8].mid(22, 12), L("Budi", 12));

        // Debit 40,000 + 3,600 + 5,000 + 100; credit 4,000 + 22,500 + 1,500,000.
        QCOMPARE(r.lines[10], R("tTotal", 130) + " " + R("48,700", 15) + " " + R("1,526,500", 15) + " " + blank20);
        QCOMPARE(r.lines[11], R("tSaldo", 130) + " " + R("-1,477,800", 31) + " " + blank20);
    }

    void journalWithWarehouse()
    {
        const Report r = BuildJournal(ctx(), day("2026-03-08", "2026-03-08"), {3, QStringLiteral("KO")}, true);
        QCOMPARE(r.lines.size(), 2 + 1 + 2); // KOP; rule and total, no balance
        QCOMPARE(r.lines[2].size(), 196);
        QCOMPARE(r.lines[2].mid(35, 12), L("Gudang Utama", 12));
        QCOMPARE(r.lines[4], R("tTotal", 143) + " " + R("40,000", 15) + " " + R("0", 15) + " " + QString(20, ' '));
        QCOMPARE(r.lines[2].mid(144, 15), R("40,000", 15));
    }

    // The filter is a prefix on the stored value: "Cash" on the kind column
    // finds the English words; an apostrophe is dropped; no row, no footer.
    void journalFilters()
    {
        auto ids = [this](int column, const QString& text, const ReportRange& range) {
            const Report r = BuildJournal(ctx(), range, {column, text}, false);
            return r.ids.mid(2, r.ids.size() - (r.ids.size() > 2 ? 5 : 2));
        };
        const ReportRange week = day("2026-03-07", "2026-03-09");
        QCOMPARE(ids(2, QStringLiteral("Cash"), week), (QVector<qint64>{5, 7}));
        QCOMPARE(ids(2, QStringLiteral("Kas"), week), QVector<qint64>());
        QCOMPARE(ids(3, QStringLiteral("g"), week), (QVector<qint64>{4, 8}));
        QCOMPARE(ids(0, QStringLiteral("Bu'di"), week), (QVector<qint64>{1, 2, 3, 6, 7, 9}));
        QCOMPARE(ids(1, QStringLiteral("Meja"), day("2026-03-07", "2026-03-07")), (QVector<qint64>{6}));
        const Report none = BuildJournal(ctx(), day("2026-04-01", "2026-04-30"), {}, false);
        QCOMPARE(none.lines.size(), 2);
    }

    // Sales merge the English and the Indonesian word per code; the discount
    // and tax rows stay out of the items and the first total.
    void itemReportWithDiscountAndTax()
    {
        const Report r = BuildItemReport(ctx(), day("2026-03-07", "2026-03-08"), Sales);
        QVERIFY(r.sql.contains(QStringLiteral("(category='Jual' or category='Sale')")));
        QVERIFY(r.sql.contains(QStringLiteral("sum(debit) as total")));
        const QStringList expected = {
            L("tCode", 8) + " " + L("tDescription", 30) + " " + R("tPrice", 15) + " " + R("tQuantity", 15) + " " +
                R("tTotal", 15),
            QString(184, '-'),
            L("KOP", 8) + " " + L("Kopi Susu", 30) + " " + R("20,000", 15) + " " + R("3 Gelas", 15) + " " +
                R("60,000", 15),
            QString(184, '-'),
            R("tTotal", 71) + " " + R("60,000", 15),
            QString(),
            R("tDiscount", 71) + " " + R("4,000", 15),
            R("tTax", 71) + " " + R("3,600", 15),
            QString(),
            R("tTotal", 71) + " " + R("59,600", 15),
        };
        QCOMPARE(r.lines, expected);
    }

    void itemReportsOfTheOtherKinds()
    {
        const ReportRange week = day("2026-03-07", "2026-03-09");
        const Report shop = BuildItemReport(ctx(), week, Purchases);
        QVERIFY(shop.sql.contains(QStringLiteral("sum(credit) as total")));
        QCOMPARE(shop.lines.size(), 5); // no discount or tax: rule and one total
        QCOMPARE(shop.lines[2], L("GPA", 8) + " " + L("Gula Pasir", 30) + " " + R("15,000", 15) + " " +
                                    R("1.5 Kg", 15) + " " + R("22,500", 15));
        QCOMPARE(shop.lines[4], R("tTotal", 71) + " " + R("22,500", 15));
        // The quantity cell is not trimmed: no unit leaves a trailing blank.
        const Report out = BuildItemReport(ctx(), week, CashOut);
        QCOMPARE(out.lines[2].mid(56, 15), R("1 ", 15));
        QCOMPARE(BuildItemReport(ctx(), week, CashIn).lines.size(), 5);
        // A free item: "-" for price and quantity. A second description of a
        // code is a row of its own.
        insert(
            {20, 20, "Sale", "2026-03-09", "Budi", "", "Meja 3", "AIR", "Air Putih", 0, 0, 0, "0", "Gelas", 0, 0, 0});
        insert({21, 21, "Sale", "2026-03-09", "Budi", "", "Meja 3", "KOP", "Kopi Susu Besar", 25000, 0, 25000, "1",
                "Gelas", 25000, 25000, 0});
        const Report sales = BuildItemReport(ctx(), week, Sales);
        QCOMPARE(sales.lines.mid(2, 3),
                 (QStringList{L("AIR", 8) + " " + L("Air Putih", 30) + " " + R("-", 15) + " " + R("-", 15) + " " +
                                  R("0", 15),
                              L("KOP", 8) + " " + L("Kopi Susu", 30) + " " + R("20,000", 15) + " " + R("3 Gelas", 15) +
                                  " " + R("60,000", 15),
                              L("KOP", 8) + " " + L("Kopi Susu Besar", 30) + " " + R("25,000", 15) + " " +
                                  R("1 Gelas", 15) + " " + R("25,000", 15)}));
        QCOMPARE(BuildItemReport(ctx(), day("2026-01-01", "2026-01-31"), Sales).lines.size(), 2);
        // Quantities are grouped as the Total beside them, decimals kept.
        insert(
            {22, 22, "Sale", "2026-03-09", "Budi", "", "Meja 3", "CUP", "Cup", 1, 0, 1, "1234567.5", "Cup", 1, 1, 0});
        QCOMPARE(BuildItemReport(ctx(), week, Sales).lines[3].mid(56, 15), R("1,234,567.5 Cup", 15));
    }

    // The item reports group the kind's rows in one pass of their own; what
    // they show must stay what the row query and the footer's own queries
    // give, also for rows written by hand: missing texts and figures, codes
    // and descriptions in another case, lower-case discount codes, dates
    // that are no plain day (taken as the range's text comparison takes
    // them), descriptions shared by several codes, and an edit and a delete.
    void itemReportsAreTheRowQuery()
    {
        const QStringList odd = {
            "insert into cash (ID, Category, Moment, Code, Description, Price, Quantity, Unit, Debit, Credit) values "
            "(30, 'sale', '2026-03-08', 'kop', 'KOPI SUSU', 22000, 1, 'gelas', 22000, 0), "
            "(31, 'Sale', '2026-03-08 10:00', 'TEH', null, 5000, null, 'Gelas', 5000, null), "
            "(32, 'Sale', '2026-03-08', 'TEH', null, null, 2, 'Gelas', null, 0), "
            "(33, 'Jual', '2026-03-09', 'TEH', 'Teh', 4000, 1, null, 4000, 0), "
            "(34, 'Jual', '2026-03-09', 'TEH', 'Teh', 4500, 2, '', 9000, 0), "
            "(35, 'Sale', '2026-3-8', 'KOP', 'Kopi Susu', 99000, 9, 'Gelas', 99000, 0), "
            "(36, 'Sale', null, 'KOP', 'Kopi Susu', 99000, 9, 'Gelas', 99000, 0), "
            "(37, 'Sale', '2026-03-07', null, 'Tanpa Kode', 1000, 1, 'Gelas', 1000, 0), "
            "(38, 'Sale', '2026-03-09', 'ds', 'Diskon', 0, 0, '%', 0, 1250), "
            "(39, 'Sale', '2026-03-09', 'pn', 'PPN', 0, 0, '%', 777, 0), "
            "(40, 'Sale', '2026-03-09', 'ROTI', 'Teh', 8000, 1, 'Porsi', 8000, 0), "
            "(41, 'Sale', '2026-03-09', 'AIR', 'Teh', 3000, 0.1, 'Gelas', 3000, 0), "
            "(42, 'Sale', '2026-03-09', 'AIR', 'Teh', 3000, 0.2, 'Gelas', 3000, 0), "
            "(43, 'Shop', '2026-03-09', 'GPA', 'Gula Pasir', 14000, 2, 'Kg', 0, 28000), "
            "(44, 'Beli', '2026-03-09', 'GPA', 'Gula Pasir', 16000, 1, 'Kg', null, 16000), "
            "(45, 'Cash In', '2026-03-07', 'MODAL', 'Modal Awal Kas', null, null, null, 250000, 0), "
            "(46, 'Kas Keluar', '2026-03-09', 'DS', 'Diskon', 0, 0, '%', 700, 0), "
            // One item spelled two ways, early under one word and late under
            // the other: the long range shows the spelling its read meets first.
            "(47, 'Sale', '2026-01-20', 'SUS', 'Susu Segar', 7000, 1, 'Gelas', 7000, 0), "
            "(48, 'Jual', '2026-04-20', 'sus', 'SUSU SEGAR', 7500, 2.5, 'gelas', 18750, 0)",
            "update cash set Price = 21000, Debit = 21000 where ID = 30",
            "delete from cash where ID = 6",
        };
        for (const QString& sql : odd)
            db->Execute(sql);
        for (const ReportRange& range : {day("2026-03-07", "2026-03-09"), day("2026-03-08", "2026-03-08"),
                                         day("2026-03-09", "2026-03-09"), day("2026-01-07", "2026-05-06")})
            for (int page : {Sales, Purchases, CashIn, CashOut})
                QCOMPARE(BuildItemReport(ctx(), range, page).lines, fromRowQuery(range, page));
        // The rows above reach every part of the report.
        const QStringList sales = BuildItemReport(ctx(), day("2026-03-07", "2026-03-09"), Sales).lines;
        QCOMPARE(sales.size(), 2 + 6 + 7);
        QCOMPARE(sales[2],
                 L("TEH", 8) + " " + L("", 30) + " " + R("5,000", 15) + " " + R("2 Gelas", 15) + " " + R("5,000", 15));
        QCOMPARE(sales.last(), R("tTotal", 71) + " " + R("92,127", 15));
    }

    // A sales report shown takes the rows a sale adds as a new reading
    // would give them; a change of a row it holds, a row added under an
    // older ID, or a spelling of an item other than its line's, has it read
    // anew.
    void itemReportTakesNewRows()
    {
        QVERIFY(platform::EnsureSummaries(*db));
        const ReportRange week = day("2026-03-01", "2026-03-09");
        const auto lines = [](const std::optional<ReportRows>& r) { return r ? HoldReport(*r).lines : QStringList(); };
        ReportRows shown = OpenItemReport(ctx(), week, Sales);
        QVERIFY(UpdateReport(ctx(), shown, Sales, week));
        db->Execute("insert into cash (ID, Category, Moment, Code, Description, Price, Quantity, Unit, Debit, Credit) "
                    "values (50, 'Sale', '2026-03-09', 'NEW', 'Air Mineral', 3000, 2, 'Btl', 6000, 0), "
                    "(51, 'Sale', '2026-03-09', 'ds', 'Diskon', 0, 0, '%', 0, 500), "
                    "(52, 'Sale', '2026-04-01', 'LATE', 'Nanti', 1000, 1, 'Btl', 1000, 0)");
        const std::optional<ReportRows> more = UpdateReport(ctx(), shown, Sales, week);
        QCOMPARE(lines(more), BuildItemReport(ctx(), week, Sales).lines);
        db->Execute("insert into cash (ID, Category, Moment, Code, Description, Price, Quantity, Unit, Debit, Credit) "
                    "values (54, 'Jual', '2026-03-09', 'PUT', 'Air Putih', 2000, 1, 'Gelas', 2000, 0)");
        QCOMPARE(lines(UpdateReport(ctx(), *more, Sales, week)), BuildItemReport(ctx(), week, Sales).lines);
        QVERIFY(!UpdateReport(ctx(), *more, Sales, day("2026-03-01", "2026-03-10")));
        db->Execute("insert into cash (ID, Category, Moment, Code, Description, Debit) values "
                    "(49, 'Sale', '2026-03-09', 'OLD', 'Lama', 1000)");
        const std::optional<ReportRows> older = UpdateReport(ctx(), *more, Sales, week);
        QVERIFY(!older || lines(older) == BuildItemReport(ctx(), week, Sales).lines);
        db->Execute("insert into cash (ID, Category, Moment, Code, Description, Price, Quantity, Unit, Debit, Credit) "
                    "values (53, 'Sale', '2026-03-09', 'new', 'AIR MINERAL', 3000, 1, 'Btl', 3000, 0)");
        QVERIFY(!UpdateReport(ctx(), *more, Sales, week));
        shown = OpenItemReport(ctx(), week, Sales);
        db->Execute("update cash set Quantity = 5 where ID = 50");
        QVERIFY(!UpdateReport(ctx(), shown, Sales, week));
        // A long range's report, read in parts, takes a sale's rows the same.
        const ReportRange months = day("2026-01-07", "2026-05-06");
        shown = OpenItemReport(ctx(), months, Sales);
        db->Execute("insert into cash (ID, Category, Moment, Code, Description, Price, Quantity, Unit, Debit, Credit) "
                    "values (55, 'Sale', '2026-04-02', 'NEW', 'Air Mineral', 3000, 1, 'Btl', 3000, 0)");
        QCOMPARE(lines(UpdateReport(ctx(), shown, Sales, months)), BuildItemReport(ctx(), months, Sales).lines);
    }

    // One row per day, return rows only in debit, credit and the last
    // balance; the totals row sums the days.
    void recapitulation()
    {
        const Report r = BuildRecap(ctx(), day("2026-03-07", "2026-03-09"));
        QCOMPARE(r.lines.size(), 2 + 3 + 2);
        auto cells = [](const QStringList& v) {
            QStringList out;
            for (const QString& s : v)
                out << R(s, 15);
            return out.join(" ");
        };
        // The Indonesian word has its amount in the sale column as well.
        QCOMPARE(r.lines[2],
                 L("07/03/2026", 10) + " " + cells({"20,000", "0", "20,000", "0", "0", "0", "20,000", "0", "20,000"}));
        QCOMPARE(r.lines[3], L("08/03/2026", 10) + " " +
                                 cells({"39,600", "22,500", "17,100", "0", "1,500,000", "-1,500,000", "48,700",
                                        "1,526,500", "-1,477,800"}));
        QCOMPARE(r.lines[5], QString(184, '-'));
        QCOMPARE(r.lines[6], L("Total", 10) + " " +
                                 cells({"59,600", "22,500", "37,100", "500,000", "1,500,000", "-1,000,000", "568,700",
                                        "1,526,500", "-957,800"}));
        QCOMPARE(BuildRecap(ctx(), day("2026-04-01", "2026-04-02")).lines.size(), 2);
    }

    void stockReport()
    {
        flow(1, "2026-02-01", "Opname", "BKA", "Biji Kopi", "Kg", 5, 0);
        flow(2, "2026-03-08", "Shop", "BKA", "Biji Kopi", "Kg", 10, 0);
        flow(3, "2026-03-08", "Sale", "BKA", "Biji Kopi", "Kg", 0, 4);
        flow(4, "2026-03-08", "Retur Jual", "BKA", "Biji Kopi", "Kg", 1, 0);
        flow(5, "2026-03-09", "Opname", "BKA", "Biji Kopi", "Kg", 0, 2);
        // Stored Indonesian words count like the English ones.
        flow(6, "2026-03-08", "Beli", "GPA", "Gula Pasir", "Kg", 2.5, 0);
        flow(7, "2026-03-08", "Jual", "GPA", "Gula Pasir", "Kg", 0, 0.5);
        // Purchase returns enter only the end balance.
        flow(8, "2026-03-08", "Retur Beli", "SUSU", "Susu Segar", "Liter", 0, 3);
        // Moved before the range only: not listed.
        flow(9, "2026-02-01", "Shop", "TEH", "Teh", "Kg", 4, 0);
        // A code under two descriptions: listed once, by its latest
        // movement, counting only that description's rows.
        flow(10, "2026-03-08", "Shop", "ES", "Es Batu Lama", "", 7, 0);
        flow(11, "2026-03-09", "Shop", "ES", "Es Batu", "", 3, 0);

        const Report r = BuildStock(ctx(), day("2026-03-08", "2026-03-09"));
        auto figures = [](const QStringList& v) {
            QStringList out;
            for (const QString& s : v)
                out << R(s, 18);
            return out.join(" ");
        };
        const QStringList expected = {
            L("tCode", 8) + " " + L("tDescription", 30) + " " +
                figures({"tBegin", "tShop", "tSale", "tManualPlus", "tManualMin", "tChange"}),
            QString(184, '-'),
            L("BKA", 8) + " " + L("Biji Kopi", 30) + " " + figures({"5 Kg", "10 Kg", "4 Kg", "0 Kg", "2 Kg", "10 Kg"}),
            L("ES", 8) + " " + L("Es Batu", 30) + " " + figures({"0", "3", "0", "0", "0", "3"}),
            L("GPA", 8) + " " + L("Gula Pasir", 30) + " " +
                figures({"0 Kg", "2.5 Kg", "0.5 Kg", "0 Kg", "0 Kg", "2 Kg"}),
            L("SUSU", 8) + " " + L("Susu Segar", 30) + " " +
                figures({"0 Liter", "0 Liter", "0 Liter", "0 Liter", "0 Liter", "-3 Liter"}),
        };
        QCOMPARE(r.lines, expected);
        // The same data gives the same report.
        QCOMPARE(BuildStock(ctx(), day("2026-03-08", "2026-03-09")).lines, expected);
        QCOMPARE(BuildStock(ctx(), day("2026-05-01", "2026-05-02")).lines.size(), 2);
    }

    // Figures and quantities follow the display locale's decimal separator.
    void numbersInTheDisplayLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        const QString stock = StockCell(2.5, QStringLiteral("Kg"));
        const QString line =
            BuildJournal(ctx(), day("2026-03-08", "2026-03-08"), {3, QStringLiteral("GPA")}, false).lines.value(2);
        QLocale::setDefault(before);
        QCOMPARE(stock, QStringLiteral("2,5 Kg"));
        QCOMPARE(StockCell(-3, QString()), QStringLiteral("-3"));
        QCOMPARE(line.mid(99, 31), R("15.000", 15) + " " + R("1,5 Kg", 15));
    }

    // Years of journal stay quick: every kind's row query reads only the
    // range, through an index that holds the date.
    void rowQueriesUseTheDateIndex()
    {
        // A server's planner scans a table of a few rows whatever its
        // indexes; the plan of the file engine is the one that holds.
        if (OnServer())
            QSKIP("query plans are the file engine's");
        for (int page = Journal; page <= Stock; ++page) {
            const QString sql = BuildReport(ctx(), page, day("2026-03-08", "2026-03-08"), {}, false)->sql;
            QString plan;
            for (auto rs = db->OpenRecordset(QStringLiteral("explain query plan ") + sql); !rs->Eof(); rs->MoveNext())
                plan += rs->Fields(QStringLiteral("detail")).toString() + QLatin1Char('\n');
            const bool byDate = plan.contains(QStringLiteral("_moment")) ||
                                plan.contains(QStringLiteral("Moment>"), Qt::CaseInsensitive);
            QVERIFY2(byDate && !plan.contains(QStringLiteral("SCAN cash")), qPrintable(plan));
        }
    }

    void buildReportDispatch()
    {
        const ReportRange d = day("2026-03-08", "2026-03-08");
        QVERIFY(!BuildReport(ctx(), 7, d, {}, false));
        QVERIFY(!BuildReport(ctx(), -1, d, {}, false));
        QVERIFY(BuildReport(ctx(), Recap, d, {}, false)->sql.contains("group by moment order by moment"));
    }

    void printLines()
    {
        const QStringList lines = ReportPrintLines(QStringLiteral("Rekapitulasi"), QDate(2026, 3, 1),
                                                   QDate(2026, 3, 31), {QStringLiteral("a"), QStringLiteral("b")});
        const QString rule(212, '-');
        QCOMPARE(lines, (QStringList{"LAPORAN REKAPITULASI", "01/03/2026 - 31/03/2026", "", rule, "a", "b", rule}));
        QCOMPARE(ReportPrintLines(QStringLiteral("Umum"), QDate(2026, 3, 1), QDate(2026, 3, 1), {}).size(), 5);
        for (const char* p : {"Penjualan", "Pembelian", "Kas Masuk", "Kas Keluar"})
            QVERIFY(!PrintsLandscape(QString::fromLatin1(p)));
        for (const char* p : {"Umum", "Rekapitulasi", "Stok", "penjualan", ""})
            QVERIFY(PrintsLandscape(QString::fromLatin1(p)));
    }

    // Each kind takes its amount from the side it books on, so discount rows
    // keep their negative amount; unknown and Indonesian words get zeros.
    void amountRebuild()
    {
        db->Execute(
            QStringLiteral("update cash set sale=9, shop=9, shop_retur=9, sale_retur=9, cash_in=9, cash_out=9"));
        insert({10, 8, "Sale Retur", "2026-03-08", "Ani", "", "Meja 1", "KOP", "Kopi Susu", 20000, 0, 20000, "1",
                "Gelas", 20000, 0, 20000});
        insert(
            {11, 9, "Shop", "2026-03-08", "Ani", "", "Toko", "DS", "Diskon", 10000, 0, 10000, "5", "%", -500, 500, 0});
        QCOMPARE(Ex(*db), 11);
        auto amounts = [this](int id) {
            auto rs = db->OpenRecordset(
                QStringLiteral("select sale, shop, shop_retur, sale_retur, cash_in, cash_out, debit, credit from cash "
                               "where id=%1")
                    .arg(id));
            QVector<double> v;
            for (int i = 0; i < 8; ++i)
                v << rs->Fields(i).toDouble();
            return v;
        };
        QCOMPARE(amounts(1), (QVector<double>{40000, 0, 0, 0, 0, 0, 40000, 0}));
        QCOMPARE(amounts(2), (QVector<double>{-4000, 0, 0, 0, 0, 0, 0, 4000}));
        QCOMPARE(amounts(4), (QVector<double>{0, 22500, 0, 0, 0, 0, 0, 22500}));
        QCOMPARE(amounts(5), (QVector<double>{0, 0, 0, 0, 0, 1500000, 0, 1500000}));
        QCOMPARE(amounts(6), (QVector<double>{0, 0, 0, 0, 0, 0, 20000, 0}));
        QCOMPARE(amounts(7), (QVector<double>{0, 0, 0, 0, 500000, 0, 500000, 0}));
        QCOMPARE(amounts(8), (QVector<double>{0, 0, 5000, 0, 0, 0, 5000, 0}));
        QCOMPARE(amounts(9), (QVector<double>{0, 0, 0, 0, 0, 0, 100, 0}));
        QCOMPARE(amounts(10), (QVector<double>{0, 0, 0, 20000, 0, 0, 0, 20000}));
        QCOMPARE(amounts(11), (QVector<double>{0, -500, 0, 0, 0, 0, 500, 0}));
        db->Execute(QStringLiteral("delete from cash"));
        QCOMPARE(Ex(*db), 0);
    }

    // The journal sheet: running numbers, dates as dates, the stored kind
    // word, Price (not SubTotal), amounts with their format, borders up to
    // the last column, Tahoma 9 and widths on A to L.
    void journalWorkbook()
    {
        const ReportRange d = day("2026-03-08", "2026-03-08");
        const Report view = BuildJournal(ctx(), d, {}, false);
        const std::optional<platform::Workbook> book = ReportWorkbook(ctx(), Journal, view.sql, d, false);
        QVERIFY(book);
        QCOMPARE(book->lastColumn(), 11);
        QCOMPARE(book->lastRow(), 8);
        QCOMPARE(book->find(1, 1)->value.toString(), QStringLiteral("tNum"));
        QVERIFY(book->find(1, 11)->bold);
        QCOMPARE(book->find(2, 1)->value.toInt(), 1);
        QCOMPARE(book->find(8, 1)->value.toInt(), 7);
        QCOMPARE(book->find(2, 2)->value.toDate(), QDate(2026, 3, 8));
        QCOMPARE(book->find(2, 5)->value.toString(), QStringLiteral("Sale"));
        QCOMPARE(book->find(7, 8)->value.toDouble(), 15000.0); // Price of the purchase return
        QCOMPARE(book->find(7, 8)->numberFormat, QStringLiteral("#,##0"));
        QCOMPARE(book->find(6, 9)->value.toString(), QStringLiteral("1 "));
        QCOMPARE(book->find(2, 10)->value.toDouble(), 40000.0);
        QVERIFY(book->find(2, 9)->numberFormat.isEmpty());
        QVERIFY(book->columnStyle(11)->border);
        QVERIFY(!book->columnStyle(12)->border);
        QCOMPARE(book->columnStyle(12)->fontName, QStringLiteral("Tahoma"));
        QCOMPARE(book->columnStyle(1)->fontSize, 9.0);
        QVERIFY(book->columnWidth(7) > book->columnWidth(1));

        const std::optional<platform::Workbook> wide = ReportWorkbook(ctx(), Journal, view.sql, d, true);
        QCOMPARE(wide->lastColumn(), 12);
        QCOMPARE(wide->find(2, 4)->value.toString(), QStringLiteral("Gudang Utama"));
        QVERIFY(wide->columnStyle(12)->border);
        QVERIFY(!ReportWorkbook(ctx(), 7, view.sql, d, false));
    }

    // The export written as its rows are read (the journal a page of ids
    // at a time, rows sharing an id read once) is the workbook made whole:
    // every cell, style and width of every kind.
    void streamedExportIsTheWorkbook()
    {
        platform::DbTransaction tx(*db);
        for (int i = 0; i < 2300; ++i)
            insert({100 + i - (i % 1000 == 999 || i == 2000 ? 1 : 0), i, i % 3 ? "Sale" : "Cash Out",
                    i < 2000 ? "2026-03-08" : "2026-03-09", "Budi", "", "Meja", QStringLiteral("K%1").arg(i % 40),
                    "Barang", 1000.0 + i, 0, 1000, "1", "Pcs", 1000.0 + i, i % 3 ? 1000.0 + i : 0,
                    i % 3 ? 0 : 1000.0 + i});
        tx.commit();
        flow(1, "2026-03-08", "Shop", "BKA", "Biji Kopi", "Kg", 10, 0);
        const ReportRange d = day("2026-03-07", "2026-03-09");
        for (int page = Journal; page <= Stock; ++page) {
            for (bool warehouse : {false, true}) {
                const Report view = *BuildReport(ctx(), page, d, {}, warehouse);
                const QString held = fx->path(QStringLiteral("held.xlsx")),
                              streamed = fx->path(QStringLiteral("s.xlsx"));
                ReportWorkbook(ctx(), page, view.sql, d, warehouse)->save(held);
                QVERIFY(ExportReport(ctx(), page, view.sql, d, warehouse, streamed));
                const XlsxSheet a(held), b(streamed);
                QVERIFY(a.ok() && b.ok());
                const int rows = page == Journal ? 2309 : int(view.lines.size());
                QVERIFY(a.has(QStringLiteral("A%1").arg(rows)) || page != Journal);
                for (int r = 1; r <= rows + 1; ++r) {
                    for (char col = 'A'; col <= 'M'; ++col) {
                        const QString ref = QLatin1Char(col) + QString::number(r);
                        QCOMPARE(b.has(ref), a.has(ref));
                        QCOMPARE(b.text(ref), a.text(ref));
                        QCOMPARE(b.format(ref), a.format(ref));
                        QCOMPARE(b.bold(ref), a.bold(ref));
                        QCOMPARE(b.border(ref), a.border(ref));
                        QCOMPARE(b.font(ref), a.font(ref));
                    }
                }
                for (int c = 1; c <= 13; ++c)
                    QCOMPARE(b.columnWidth(c), a.columnWidth(c));
            }
        }
        QVERIFY(!ExportReport(ctx(), 7, QString(), d, false, fx->path(QStringLiteral("none.xlsx"))));
        QVERIFY(!QFile::exists(fx->path(QStringLiteral("none.xlsx"))));
    }

    // A journal row as the sheet shows it: a text beyond ASCII as it
    // stands, and each column as wide as its longest shown text, counted in
    // characters (not bytes) and for an amount in its grouped form.
    void exportedTextsAndTheirWidths()
    {
        insert({900, 1, "Sale", "2026-04-01", "Ani Rahayu Sri", "", "Meja", "K1", "Kopi ☕ Susu Ñ!", 1000, 0, 1000, "1",
                "Gelas", 1000, 0, -1234560000}); // fourteen characters each
        const ReportRange d = day("2026-04-01", "2026-04-01");
        const QString path = fx->path(QStringLiteral("texts.xlsx"));
        QVERIFY(ExportReport(ctx(), Journal, BuildJournal(ctx(), d, {}, false).sql, d, false, path));
        const XlsxSheet sheet(path);
        QCOMPARE(sheet.text(QStringLiteral("G2")), QStringLiteral("Kopi ☕ Susu Ñ!"));
        QCOMPARE(sheet.number(QStringLiteral("K2")), -1234560000.0);
        QCOMPARE(sheet.columnWidth(7), sheet.columnWidth(3));
        QCOMPARE(sheet.columnWidth(11), sheet.columnWidth(3));
        QVERIFY(sheet.columnWidth(3) > sheet.columnWidth(4));
    }

    // Written and read back: the kinds' layouts, an empty report with its
    // title row only, formats, widths and dates in the file.
    void workbooksOnFile()
    {
        flow(1, "2026-03-08", "Shop", "BKA", "Biji Kopi", "Kg", 10, 0);
        const ReportRange d = day("2026-03-07", "2026-03-08");
        auto write = [&](int page, const QString& name) {
            const Report view = *BuildReport(ctx(), page, d, {}, false);
            const QString path = fx->path(name);
            ReportWorkbook(ctx(), page, view.sql, d, false)->save(path);
            return XlsxSheet(path);
        };
        const XlsxSheet recap = write(Recap, QStringLiteral("recap.xlsx"));
        QVERIFY(recap.ok());
        QCOMPARE(recap.text(QStringLiteral("A1")), QStringLiteral("tDate"));
        QVERIFY(recap.bold(QStringLiteral("J1")));
        QCOMPARE(recap.number(QStringLiteral("A2")), 46088.0); // 2026-03-07 as a spreadsheet date
        QCOMPARE(recap.number(QStringLiteral("D3")), 17100.0);
        QCOMPARE(recap.format(QStringLiteral("D3")), QStringLiteral("#,##0"));
        QVERIFY(recap.border(QStringLiteral("J3")));
        QCOMPARE(recap.font(QStringLiteral("B2")), QStringLiteral("Tahoma"));
        QVERIFY(recap.columnWidth(2) > 8);

        const XlsxSheet sales = write(Sales, QStringLiteral("sales.xlsx"));
        QCOMPARE(sales.text(QStringLiteral("D2")), QStringLiteral("3 Gelas"));
        QCOMPARE(sales.number(QStringLiteral("E2")), 60000.0);
        QVERIFY(!sales.has(QStringLiteral("A3")));

        const XlsxSheet stock = write(Stock, QStringLiteral("stock.xlsx"));
        QCOMPARE(stock.text(QStringLiteral("C2")), QStringLiteral("0 Kg"));
        QCOMPARE(stock.text(QStringLiteral("H2")), QStringLiteral("10 Kg"));

        const Report empty = BuildJournal(ctx(), day("2026-05-01", "2026-05-01"), {}, false);
        const QString path = fx->path(QStringLiteral("empty.xlsx"));
        ReportWorkbook(ctx(), Journal, empty.sql, d, false)->save(path);
        const XlsxSheet none(path);
        QVERIFY(none.ok());
        QVERIFY(none.has(QStringLiteral("K1")));
        QCOMPARE(none.rowRefs(2), QStringList());

        // A report longer than a sheet is refused, not cut short silently.
        platform::Workbook tooLong;
        tooLong.setValue(1048577, 1, 1.0);
        const QString lost = fx->path(QStringLiteral("toolong.xlsx"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tooLong.save(lost));
        QVERIFY(!QFile::exists(lost));
    }
};

int runReportTests(int argc, char** argv)
{
    TestReports t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_reports.moc"
