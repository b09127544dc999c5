#include "ledger/model/itemreport.h"

#include "data/db.h"
#include "data/journaledits.h"
#include "data/sideconnections.h"
#include "data/sqltext.h"
#include "data/textcells.h"
#include "ledger/model/reportcommon.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using platform::AlignLeft;
using platform::AlignRight;
using platform::FormatAmount;
using platform::Pad;
using platform::Quote;

namespace ledger {

namespace {

// The figure that a sum over rows holds as the view shows it: whole units.
double Shown(double v)
{
    return platform::RoundAmount(v);
}

// A kind's category words, Indonesian or English.
QString KindCondition(int page)
{
    return QStringLiteral(" and (category=") + Quote(GetPage(page)) + QStringLiteral(" or category=") +
           Quote(GetPage2(page)) + QLatin1Char(')');
}

// The item reports add up the side the kind books on; its discount rows
// stand on the other side and its tax rows on the same one.
bool DebitKind(int page)
{
    return page == Sales || page == CashIn;
}

} // namespace

QString ItemReportSql(const ReportContext& ctx, const ReportRange& range, int page)
{
    return QStringLiteral("select code, description, avg(price) as avg_price, sum(quantity) as sum_quantity, unit, ") +
           (DebitKind(page) ? QStringLiteral("sum(debit)") : QStringLiteral("sum(credit)")) +
           QStringLiteral(" as total from cash where code <> 'DS' and code <> 'PN' and ") + DateCondition(ctx, range) +
           KindCondition(page) +
           // A server leaves the lines of one description in the order of its
           // plan of the moment; a report printed twice must read the same.
           QStringLiteral(" group by code, description, unit order by description asc, code asc, unit asc");
}

namespace {

// One line of an item report: an item as the grouping gives it.
struct ItemLine {
    QVariant code, description;
    double price = 0;
    QVariant quantity;
    QString unit;
    double total = 0;
};

// The kind's total, its discount rows (the other side) and its tax rows
// (the same side).
struct ItemFooter {
    double total = 0, discount = 0, tax = 0;
};

// A quantity grouped by thousands as the Total beside it is; its decimals
// as a field shows them. A stored text stands as it is.
QString QuantityText(const platform::DbField& field)
{
    QString text = NumberText(field);
    const int type = field.Value().typeId();
    if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
        return text;
    const QLocale locale;
    qsizetype first = 0;
    while (first < text.size() && !text[first].isDigit())
        ++first;
    qsizetype end = first;
    while (end < text.size() && text[end].isDigit())
        ++end;
    // An exponent's digits are not the whole part's.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text;
    for (qsizetype at = end - 3; at > first; at -= 3)
        text.insert(at, locale.groupSeparator());
    return text;
}

QString ItemLineText(const ItemLine& l)
{
    const double quantity = platform::DbField(l.quantity).toDouble();
    return QStringList{
        AlignLeft(l.code, Pad(8)), AlignLeft(l.description, Pad(30)), AlignRight(AmountOrDash(l.price), Pad(15)),
        AlignRight(quantity == 0 ? QStringLiteral("-") : QuantityText(platform::DbField(l.quantity)) + kBlank + l.unit,
                   Pad(15)),
        AlignRight(FormatAmount(l.total), Pad(15))}
        .join(kBlank);
}

// An item of the grouping: its texts as its first row in the range has
// them, and what the aggregates add up.
struct ItemGroup {
    QByteArray code, description, unit;
    bool descriptionNull = false, unitNull = false;
    QByteArray foldedCode, foldedDescription, foldedUnit;
    double priceSum = 0;
    qint64 prices = 0;
    double quantity = 0;
    bool anyQuantity = false;
    double total = 0;
};

// A NULL sorts before any text; texts by their NOCASE bytes.
int CompareFolded(bool aNull, const QByteArray& a, bool bNull, const QByteArray& b)
{
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? c : int(a.size() > b.size()) - int(a.size() < b.size());
}

// The groups of a report by the hash of their folded texts, in a flat
// table half empty at most: a hundred thousand items are looked up once per
// row, and a lookup touches a slot and the group's key.
class GroupTable {
public:
    // The group of a key, or a new one numbered `count()`.
    size_t place(const std::string& key, bool* added)
    {
        const size_t hash = std::hash<std::string_view>()(key);
        size_t i = hash & (m_slots.size() - 1);
        for (; m_slots[i].second != 0; i = (i + 1) & (m_slots.size() - 1)) {
            const auto& [at, length] = m_at[m_slots[i].second - 1];
            if (m_slots[i].first == hash && std::string_view(m_keys).substr(at, length) == key) {
                *added = false;
                return m_slots[i].second - 1;
            }
        }
        *added = true;
        m_at.emplace_back(m_keys.size(), key.size());
        m_keys += key;
        if (m_at.size() * 2 > m_slots.size()) {
            std::vector<std::pair<size_t, size_t>> old(m_slots.size() * 2);
            old.swap(m_slots);
            for (const auto& [h, group] : old)
                if (group != 0)
                    put(h, group);
        } else {
            m_slots[i] = {hash, m_at.size()};
            return m_at.size() - 1;
        }
        put(hash, m_at.size());
        return m_at.size() - 1;
    }

private:
    void put(size_t hash, size_t number)
    {
        size_t i = hash & (m_slots.size() - 1);
        while (m_slots[i].second != 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = {hash, number};
    }
    // Hash and group number + 1 (0: an empty slot).
    std::vector<std::pair<size_t, size_t>> m_slots = std::vector<std::pair<size_t, size_t>>(size_t(1) << 12);
    std::string m_keys;
    std::vector<std::pair<size_t, size_t>> m_at;
};

// A row of the kind as the tally reads it, from either engine: the texts
// as stored (UTF-8), a missing figure as nothing, the sides as the
// engine's arithmetic reads them (NULL as 0). The side is the one the kind
// books on, the other the one its discount rows stand on.
struct TallyRow {
    QByteArrayView code, description, unit;
    bool codeNull = false, descriptionNull = false, unitNull = false;
    std::optional<double> price, quantity;
    double side = 0, other = 0;
};

// What the rows of an item report add up to: groups without regard to the
// case of ASCII letters (as a file compares texts, on either engine),
// keeping the texts of their first row as the range is walked, the same
// sums as the file's statement in the same order; rows without a code take
// part in neither.
class ItemTally {
public:
    explicit ItemTally(int page) : m_debit(DebitKind(page)) {}

    // The columns a row is read with.
    QStringList columns() const
    {
        return {QStringLiteral("code"),
                QStringLiteral("description"),
                QStringLiteral("price"),
                QStringLiteral("quantity"),
                QStringLiteral("unit"),
                m_debit ? QStringLiteral("debit") : QStringLiteral("credit"),
                m_debit ? QStringLiteral("credit") : QStringLiteral("debit")};
    }

    // Adds a row. With `exact`, a row whose group holds other texts (the
    // same item spelled in other letter cases) is refused: which spelling
    // the group shows depends on where the row falls in the range's walk.
    // The group the row went to, or -1 for none (a footer row, no code).
    enum { kNoGroup = -1, kRefused = -2 };
    qsizetype add(const TallyRow& row, bool exact)
    {
        if (row.codeNull)
            return kNoGroup;
        if (platform::NocaseIs(row.code, "ds")) {
            footer.discount += row.other;
            return kNoGroup;
        }
        if (platform::NocaseIs(row.code, "pn")) {
            footer.tax += row.side;
            return kNoGroup;
        }
        bool added = false;
        const size_t group = place(row.code, row.description, row.descriptionNull, row.unit, row.unitNull, &added);
        if (added) {
            ItemGroup g;
            g.code = row.code.toByteArray();
            g.description = row.description.toByteArray();
            g.unit = row.unit.toByteArray();
            g.descriptionNull = row.descriptionNull;
            g.unitNull = row.unitNull;
            platform::AppendNocase(g.foldedCode, g.code);
            platform::AppendNocase(g.foldedDescription, g.description);
            platform::AppendNocase(g.foldedUnit, g.unit);
            groups.push_back(std::move(g));
        } else if (exact) {
            const ItemGroup& g = groups[group];
            if (g.code != row.code || g.description != row.description || g.unit != row.unit)
                return kRefused;
        }
        footer.total += row.side;
        ItemGroup& g = groups[group];
        if (row.price) {
            g.priceSum += *row.price;
            ++g.prices;
        }
        if (row.quantity) {
            g.quantity += *row.quantity;
            g.anyQuantity = true;
        }
        g.total += row.side;
        return qsizetype(group);
    }
    qsizetype add(const platform::DbScanRow& row, bool exact)
    {
        TallyRow r;
        r.codeNull = row.isNull(0);
        r.code = row.text(0);
        r.description = row.text(1);
        r.descriptionNull = row.isNull(1);
        if (!row.isNull(2))
            r.price = row.number(2);
        if (!row.isNull(3))
            r.quantity = row.number(3);
        r.unit = row.text(4);
        r.unitNull = row.isNull(4);
        r.side = row.number(5);
        r.other = row.number(6);
        return add(r, exact);
    }

    // Another tally's groups and sums added as if its rows came after
    // this one's: a group this one has keeps its texts.
    void merge(ItemTally&& part)
    {
        footer.total += part.footer.total;
        footer.discount += part.footer.discount;
        footer.tax += part.footer.tax;
        for (ItemGroup& p : part.groups) {
            bool added = false;
            const size_t group =
                place(p.foldedCode, p.foldedDescription, p.descriptionNull, p.foldedUnit, p.unitNull, &added);
            if (added) {
                groups.push_back(std::move(p));
                continue;
            }
            ItemGroup& g = groups[group];
            g.priceSum += p.priceSum;
            g.prices += p.prices;
            g.quantity += p.quantity;
            g.anyQuantity = g.anyQuantity || p.anyQuantity;
            g.total += p.total;
        }
    }

    // The report's order: by description, then code and unit.
    bool before(size_t a, size_t b) const
    {
        const ItemGroup& x = groups[a];
        const ItemGroup& y = groups[b];
        int c = CompareFolded(x.descriptionNull, x.foldedDescription, y.descriptionNull, y.foldedDescription);
        if (c == 0)
            c = CompareFolded(false, x.foldedCode, false, y.foldedCode);
        if (c == 0)
            c = CompareFolded(x.unitNull, x.foldedUnit, y.unitNull, y.foldedUnit);
        return c < 0;
    }

    // The line of a group.
    ItemLine line(size_t group) const
    {
        const ItemGroup& g = groups[group];
        const auto text = [](const QByteArray& bytes, bool null) {
            return null ? QVariant() : QVariant(QString::fromUtf8(bytes));
        };
        return {text(g.code, false),
                text(g.description, g.descriptionNull),
                g.prices ? g.priceSum / double(g.prices) : 0.0,
                g.anyQuantity ? QVariant(g.quantity) : QVariant(),
                QString::fromUtf8(g.unit),
                g.total};
    }

    std::vector<ItemGroup> groups;
    ItemFooter footer;

private:
    // The group of an item's texts, compared without regard to case; *added
    // tells that it is new.
    size_t place(QByteArrayView code, QByteArrayView description, bool descriptionNull, QByteArrayView unit,
                 bool unitNull, bool* added)
    {
        m_key.clear();
        put(code, false);
        put(description, descriptionNull);
        put(unit, unitNull);
        return m_table.place(m_key, added);
    }

    void put(QByteArrayView text, bool null)
    {
        m_key += null ? '\0' : '\1';
        for (char c : text)
            m_key += platform::NocaseFolded(c);
        m_key += '\0';
    }

    bool m_debit;
    GroupTable m_table;
    std::string m_key;
};

// Whether the server has the kind and date index: left to itself it walks
// the whole journal for a year of a busy shop, at several times the cost.
bool ServerKindIndex(platform::DbConnection& db)
{
    return platform::StoredNumber(db.GetValue(
               QStringLiteral("select count(*) from information_schema.statistics where table_schema = database() "
                              "and table_name = 'cash' and index_name = 'cash_category'"))) > 0;
}

// The current record of the tally's columns, its texts held in `texts`.
TallyRow TallyRowOf(const platform::DbRecordset& rs, QByteArray (&texts)[3])
{
    TallyRow r;
    const int at[3] = {0, 1, 4};
    bool* nulls[3] = {&r.codeNull, &r.descriptionNull, &r.unitNull};
    for (int i = 0; i < 3; ++i) {
        const QVariant v = rs.Fields(at[i]).Value();
        texts[i] = v.toString().toUtf8();
        *nulls[i] = v.isNull();
    }
    r.code = texts[0];
    r.description = texts[1];
    r.unit = texts[2];
    if (const QVariant v = rs.Fields(2).Value(); !v.isNull())
        r.price = platform::StoredNumber(v);
    if (const QVariant v = rs.Fields(3).Value(); !v.isNull())
        r.quantity = platform::StoredNumber(v);
    r.side = platform::StoredNumber(rs.Fields(5).Value());
    r.other = platform::StoredNumber(rs.Fields(6).Value());
    return r;
}

// A server reads one statement on one of its cores: the range's rows are
// read in parts of its days instead, each on a connection of its own, which
// the server reads side by side. The parts' rows in their order; false,
// with nothing, when a part failed or the window's connection holds a
// write only it can read.
bool ReadInParts(platform::DbConnection& db, const QString& select, const QStringList& parts, QStringList& rows)
{
    if (parts.size() < 2 || !db.isOdbc())
        return false;
    std::vector<QStringList> read(size_t(parts.size()));
    if (!platform::RunOnSideConnections(db, int(parts.size()), [&](platform::DbConnection& own, int i) {
            read[size_t(i)] = own.ReadTexts(select + parts[i]);
        }))
        return false;
    for (QStringList& part : read)
        rows += std::move(part);
    return true;
}

// The rows of the kind a server holds for a condition, without a code left
// out, each handed to `each` as the tally reads it. A row comes as one text
// of its cells (a mark for a missing text, nothing for a missing figure),
// which the server sends a block of rows at a time: cell by cell, a year of
// a busy shop costs several times as much. A text holding the separator
// has the rows read cell by cell.
void ReadServerRows(platform::DbConnection& db, const QStringList& columns, const QString& from,
                    const QStringList& parts, const std::function<void(const TallyRow&)>& each)
{
    const QString sep = QStringLiteral("char(31 using utf8mb4)");
    const QString packed =
        QStringLiteral("select concat(%1, %8, ifnull(concat('v', %2), 'n'), %8, ifnull(concat('v', %5), 'n'), %8, "
                       "ifnull(%3, ''), %8, ifnull(%4, ''), %8, ifnull(%6, 0), %8, ifnull(%7, 0)) from ")
            .arg(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], columns[6], sep);
    QStringList rows;
    if (!ReadInParts(db, packed, parts, rows))
        rows = db.ReadTexts(packed + from);
    const bool packedWhole =
        std::all_of(rows.begin(), rows.end(), [](const QString& row) { return row.count(QChar(0x1f)) == 6; });
    if (packedWhole) {
        const auto figure = [](QByteArrayView text) {
            return text.isEmpty() ? std::optional<double>() : std::optional<double>(text.toDouble());
        };
        QByteArray bytes;
        for (const QString& row : rows) {
            bytes = row.toUtf8();
            const QByteArrayView text = bytes;
            QByteArrayView cells[7];
            qsizetype at = 0;
            for (int n = 0; n < 6; ++n) {
                const qsizetype next = text.indexOf('\x1f', at);
                cells[n] = text.sliced(at, next - at);
                at = next + 1;
            }
            cells[6] = text.sliced(at);
            TallyRow r;
            r.code = cells[0];
            r.descriptionNull = cells[1].startsWith('n');
            r.description = cells[1].sliced(qMin<qsizetype>(1, cells[1].size()));
            r.unitNull = cells[2].startsWith('n');
            r.unit = cells[2].sliced(qMin<qsizetype>(1, cells[2].size()));
            r.price = figure(cells[3]);
            r.quantity = figure(cells[4]);
            r.side = cells[5].toDouble();
            r.other = cells[6].toDouble();
            each(r);
        }
        return;
    }
    auto rs =
        db.OpenCursor(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + from);
    for (; !rs->Eof(); rs->MoveNext()) {
        QByteArray texts[3];
        const TallyRow r = TallyRowOf(*rs, texts);
        each(r);
    }
}

// A long range's conditions of parts of whole days, together the range
// (a sale's rows share their day, so each part holds a sale whole);
// nothing for a short one, which one statement reads soon enough.
QStringList PartsOfDays(const ReportContext& ctx, const ReportRange& range)
{
    QStringList parts;
    const qint64 days = range.from.daysTo(range.to) + 1;
    const int n = days >= 120 ? 4 : 1;
    for (int i = 0; n > 1 && i < n; ++i) {
        const QDate first = range.from.addDays(days * i / n);
        const QDate next = range.from.addDays(days * (i + 1) / n);
        parts << QStringLiteral("moment >= ") + Date(ctx, first) +
                     (i + 1 < n ? QStringLiteral(" and moment < ") + Date(ctx, next)
                                : QStringLiteral(" and moment <= ") + Date(ctx, range.to));
    }
    return parts;
}

// The kind's two words in the order the kind and date index holds them
// (without regard to case): one statement on a file walks the first
// word's rows by their moment, then the second's.
QStringList KindWordsInIndexOrder(int page)
{
    QByteArray a, b;
    platform::AppendNocase(a, GetPage(page).toUtf8());
    platform::AppendNocase(b, GetPage2(page).toUtf8());
    const int c = CompareFolded(false, a, false, b);
    if (c == 0)
        return {GetPage(page)};
    return c < 0 ? QStringList{GetPage(page), GetPage2(page)} : QStringList{GetPage2(page), GetPage(page)};
}

// Readers of one file run side by side: the range's rows read in parts of
// its days, each word of the kind apart, each on a connection and thread of
// its own into a tally of its own. The parts' tallies are merged in the
// order one statement walks the rows (by word, then by moment), so that a
// group shows the texts of the row that statement meets first. False, with
// `tally` untouched, for a short range, a database not in a file of its
// own, while `db` holds a write, or when a part failed: the caller then
// reads whole.
bool TallyFileInParts(platform::DbConnection& db, const QStringList& days, int page, ItemTally& tally)
{
    if (days.size() < 2 || !QFileInfo(db.path()).isFile())
        return false;
    const QStringList words = KindWordsInIndexOrder(page);
    const size_t n = size_t(days.size());
    std::vector<ItemTally> parts(words.size() * n, ItemTally(page));
    if (!platform::RunOnSideConnections(db, int(n), [&](platform::DbConnection& own, int i) {
            for (qsizetype w = 0; w < words.size(); ++w) {
                ItemTally& part = parts[size_t(w) * n + size_t(i)];
                own.ScanRows(
                    QStringLiteral("cash"), part.columns(),
                    [&part](const platform::DbScanRow& row) { part.add(row, false); },
                    days[i] + QStringLiteral(" and category=") + Quote(words[w]));
            }
        }))
        return false;
    for (ItemTally& part : parts)
        tally.merge(std::move(part));
    // Freeing a hundred thousand groups a part costs as much as merging
    // them: each part is freed on a thread of its own.
    platform::RunSideBySide(int(parts.size()), [&parts](int i) { const ItemTally gone(std::move(parts[size_t(i)])); });
    return true;
}

// Reading in parts pays for its connections and the merge of the parts'
// groups: on a file it is slower than one statement until the range holds
// several hundred thousand journal rows, as the kept day totals count them.
// False where the database keeps no day totals.
std::atomic<qint64> g_fileRowsReadInParts{400000};

bool ManyFileRows(const ReportContext& ctx, const ReportRange& range)
{
    const qint64 many = g_fileRowsReadInParts;
    if (many <= 0)
        return true;
    try {
        const QVariant rows = ctx.db.GetValue(QStringLiteral("select coalesce(sum(entries), 0) from cashday where ") +
                                              DateCondition(ctx, range));
        return qint64(platform::StoredNumber(rows)) >= many;
    } catch (const platform::DbError&) {
        return false;
    }
}

// The range's rows are read once and grouped here: the grouping in SQL
// sorts every row of the range by three texts without regard to case,
// which on a year of a busy shop costs more than reading the rows (on a
// server, several times more). What it gives is the statement's result to
// the row, ordered by description and then as the groups come (code,
// description, unit).
void ScanItemReport(const ReportContext& ctx, const ReportRange& range, int page, ItemTally& tally,
                    std::vector<size_t>& order)
{
    const QString where = DateCondition(ctx, range) + KindCondition(page);
    const QStringList days = PartsOfDays(ctx, range);
    if (ctx.db.isOdbc()) {
        const QString table = QStringLiteral("cash") +
                              (ServerKindIndex(ctx.db) ? QStringLiteral(" force index (cash_category)") : QString()) +
                              QStringLiteral(" where code is not null and ");
        QStringList parts;
        for (const QString& part : days)
            parts << table + part + KindCondition(page);
        ReadServerRows(ctx.db, tally.columns(), table + where, parts,
                       [&tally](const TallyRow& row) { tally.add(row, false); });
    } else if (!ManyFileRows(ctx, range) || !TallyFileInParts(ctx.db, days, page, tally)) {
        ctx.db.ScanRows(
            QStringLiteral("cash"), tally.columns(), [&](const platform::DbScanRow& row) { tally.add(row, false); },
            where);
    }
    order.resize(tally.groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&tally](size_t a, size_t b) { return tally.before(a, b); });
}

// The head of an item report: the titles and the rule.
Report ItemReportHead(const ReportContext& ctx, const ReportRange& range, int page)
{
    Report r;
    const auto& t = ctx.title;
    r.add(QStringList{
        AlignLeft(t(QStringLiteral("tCode")), Pad(8)), AlignLeft(t(QStringLiteral("tDescription")), Pad(30)),
        AlignRight(t(QStringLiteral("tPrice")), Pad(15)), AlignRight(t(QStringLiteral("tQuantity")), Pad(15)),
        AlignRight(t(QStringLiteral("tTotal")), Pad(15))}
              .join(kBlank));
    r.add(Rule());
    r.sql = ItemReportSql(ctx, range, page);
    return r;
}

// The foot under the item lines: only when there is a line.
void AddItemFooter(const ReportContext& ctx, const ItemFooter& sums, Report& r)
{
    if (r.lines.size() <= 2)
        return;
    const auto& t = ctx.title;
    const double total = Shown(sums.total);
    const double discount = Shown(sums.discount);
    const double tax = Shown(sums.tax);
    auto footer = [&](const QString& title, double figure) {
        r.add(AlignRight(title, Pad(71)) + kBlank + AlignRight(FormatAmount(figure), Pad(15)));
    };
    r.add(Rule());
    footer(t(QStringLiteral("tTotal")), total);
    if (discount > 0 || tax > 0)
        r.add(QString());
    if (discount > 0)
        footer(t(QStringLiteral("tDiscount")), discount);
    if (tax > 0)
        footer(t(QStringLiteral("tTax")), tax);
    if (discount > 0 || tax > 0) {
        r.add(QString());
        footer(t(QStringLiteral("tTotal")), total - discount + tax);
    }
}

// What tells that the journal only gained rows since an earlier look, and
// which: on a file the engine's stamp and the last row id; on a server the
// number its triggers draw at each change or removal of a row, the largest
// ID (the writers draw IDs in turn) and how many rows the range's days
// hold, which tells a row added with a smaller ID or none.
struct JournalLook {
    QByteArray stamp;
    qint64 draw = 0;
    qint64 lastRow = 0;
    qint64 entries = 0;
    bool operator==(const JournalLook&) const = default;
};

// Nothing where neither engine can tell.
std::optional<JournalLook> LookAtJournal(const ReportContext& ctx, const ReportRange& range)
{
    JournalLook look;
    if (!ctx.db.isOdbc()) {
        look.stamp = ctx.db.appendStamp(QStringLiteral("cash"));
        if (look.stamp.isEmpty())
            return std::nullopt;
        look.lastRow = qint64(platform::StoredNumber(ctx.db.GetValue(QStringLiteral("select max(rowid) from cash"))));
        return look;
    }
    const std::optional<qint64> draw = platform::JournalEditDraw(ctx.db);
    if (!draw)
        return std::nullopt;
    look.draw = *draw;
    auto rs = ctx.db.OpenRecordset(
        QStringLiteral("select (select max(ID) from cash), (select coalesce(sum(entries), 0) from cashday where ") +
        DateCondition(ctx, range) + QStringLiteral(")"));
    look.lastRow = qint64(platform::StoredNumber(rs->Fields(0).Value()));
    look.entries = qint64(platform::StoredNumber(rs->Fields(1).Value()));
    return look;
}

} // namespace

// A report with its tally: the rows the journal gains afterwards are added
// to it, while nothing else in the journal changed.
class KeptItemReport {
public:
    KeptItemReport(const ReportRange& range, int page) : range(range), page(page), tally(page) {}
    ReportRange range;
    int page;
    ItemTally tally;
    // The groups in the report's order.
    std::vector<size_t> order;
    Report report;
    JournalLook look;
    // Set once an update failed part way: the tally is no longer whole.
    bool spent = false;
};

namespace {

// The report's lines of a tally.
Report ItemReportOf(const ReportContext& ctx, const ReportRange& range, int page, const ItemTally& tally,
                    const std::vector<size_t>& order)
{
    Report r = ItemReportHead(ctx, range, page);
    // A year of a busy shop writes a hundred thousand lines: in parts side
    // by side, each into its own slots.
    const int n = order.size() >= 20000 ? 4 : 1;
    std::vector<QString> lines(order.size());
    const auto write = [&](int i) {
        for (size_t at = order.size() * size_t(i) / size_t(n); at < order.size() * size_t(i + 1) / size_t(n); ++at)
            lines[at] = ItemLineText(tally.line(order[at]));
    };
    if (n == 1 || !platform::RunSideBySide(n, write))
        for (int i = 0; i < n; ++i)
            write(i);
    for (const QString& line : lines)
        r.add(line);
    AddItemFooter(ctx, tally.footer, r);
    return r;
}

// The journal's rows of the kept report's range added since its look, to
// its tally; false when a row would change a line otherwise than by its
// sums, or rows came that the look did not tell of.
bool AddNewRows(const ReportContext& ctx, KeptItemReport& kept, const JournalLook& now, std::vector<size_t>& touched)
{
    bool refused = false;
    const auto took = [&](qsizetype group) {
        refused = refused || group == ItemTally::kRefused;
        if (group >= 0)
            touched.push_back(size_t(group));
    };
    const QString range = DateCondition(ctx, kept.range);
    if (!ctx.db.isOdbc()) {
        // By the row ids alone: the kind's index would walk the whole range.
        ctx.db.ScanRows(
            QStringLiteral("cash not indexed"), kept.tally.columns(),
            [&](const platform::DbScanRow& row) { took(kept.tally.add(row, true)); },
            QStringLiteral("rowid > %1 and rowid <= %2 and ").arg(kept.look.lastRow).arg(now.lastRow) + range +
                KindCondition(kept.page));
        return !refused;
    }
    // Every row of the range's days, of any kind, is counted against the
    // days' count; the kind's rows are tallied.
    auto rs =
        ctx.db.OpenRecordset(QStringLiteral("select ") + kept.tally.columns().join(QStringLiteral(", ")) +
                             QStringLiteral(", case when 1 = 1") + KindCondition(kept.page) +
                             QStringLiteral(" then 1 else 0 end as kind from cash where ID > %1 and ID <= %2 and ")
                                 .arg(kept.look.lastRow)
                                 .arg(now.lastRow) +
                             range);
    qint64 rows = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++rows;
        if (rs->Fields(7).toDouble() == 0)
            continue;
        QByteArray texts[3];
        took(kept.tally.add(TallyRowOf(*rs, texts), true));
    }
    return !refused && rows == now.entries - kept.look.entries;
}

} // namespace

ReportRows OpenItemReport(const ReportContext& ctx, const ReportRange& range, int page)
{
    const std::optional<JournalLook> look = LookAtJournal(ctx, range);
    if (!look)
        return Held(BuildItemReport(ctx, range, page));
    auto kept = std::make_shared<KeptItemReport>(range, page);
    ScanItemReport(ctx, range, page, kept->tally, kept->order);
    Report r = ItemReportOf(ctx, range, page, kept->tally, kept->order);
    ReportRows rows = Held(r);
    // Another workstation's commit between the two looks: what was read
    // is shown, but not kept to be added to.
    if (LookAtJournal(ctx, range) == look) {
        kept->look = *look;
        kept->report = std::move(r);
        rows.kept = std::move(kept);
    }
    return rows;
}

std::optional<ReportRows> UpdateItemReport(const ReportContext& ctx, const ReportRows& shown, int page,
                                           const ReportRange& range)
{
    const std::shared_ptr<KeptItemReport>& kept = shown.kept;
    if (!kept || kept->spent || kept->page != page || kept->range.from != range.from || kept->range.to != range.to)
        return std::nullopt;
    const std::optional<JournalLook> now = LookAtJournal(ctx, range);
    if (!now || now->stamp != kept->look.stamp || now->draw != kept->look.draw)
        return std::nullopt;
    if (now->lastRow == kept->look.lastRow && now->entries == kept->look.entries)
        return shown;
    kept->spent = true;
    std::vector<size_t> touched;
    if (!AddNewRows(ctx, *kept, *now, touched) || LookAtJournal(ctx, range) != now)
        return std::nullopt;
    // A group new to the report takes its place in the order; one it had
    // shows its new sums where it stands.
    QStringList& lines = kept->report.lines;
    constexpr qsizetype kHead = 2;
    const size_t known = kept->order.size();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    const auto before = [&kept](size_t a, size_t b) { return kept->tally.before(a, b); };
    lines.resize(kHead + qsizetype(known));
    for (size_t group : touched) {
        const auto at = std::lower_bound(kept->order.begin(), kept->order.end(), group, before);
        const qsizetype line = kHead + qsizetype(at - kept->order.begin());
        if (group < known) {
            lines[line] = ItemLineText(kept->tally.line(group));
        } else {
            kept->order.insert(at, group);
            lines.insert(line, ItemLineText(kept->tally.line(group)));
        }
    }
    kept->report.ids.fill(0, lines.size());
    AddItemFooter(ctx, kept->tally.footer, kept->report);
    kept->look = *now;
    kept->spent = false;
    ReportRows rows = Held(kept->report);
    rows.kept = kept;
    return rows;
}

Report BuildItemReport(const ReportContext& ctx, const ReportRange& range, int page)
{
    ItemTally tally(page);
    std::vector<size_t> order;
    ScanItemReport(ctx, range, page, tally, order);
    return ItemReportOf(ctx, range, page, tally, order);
}

void SetFileRowsReadInParts(long long rows)
{
    g_fileRowsReadInParts = rows;
}

} // namespace ledger
