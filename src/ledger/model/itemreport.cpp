#include "ledger/model/itemreport.h"

#include "data/db.h"
#include "data/sqltext.h"
#include "data/textcells.h"
#include "ledger/model/reportcommon.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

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

// What the rows of an item report add up to on a database file: NOCASE
// groups keeping the texts of their first row as the range is walked, the
// same sums as the statement in the same order; rows without a code take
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
    qsizetype add(const platform::DbScanRow& row, bool exact)
    {
        if (row.isNull(0))
            return kNoGroup;
        const QByteArrayView code = row.text(0);
        if (platform::NocaseIs(code, "ds")) {
            footer.discount += row.number(6);
            return kNoGroup;
        }
        if (platform::NocaseIs(code, "pn")) {
            footer.tax += row.number(5);
            return kNoGroup;
        }
        m_key.clear();
        put(code, false);
        put(row.text(1), row.isNull(1));
        put(row.text(4), row.isNull(4));
        bool added = false;
        const size_t group = m_table.place(m_key, &added);
        if (added) {
            ItemGroup g;
            g.code = code.toByteArray();
            g.description = row.text(1).toByteArray();
            g.unit = row.text(4).toByteArray();
            g.descriptionNull = row.isNull(1);
            g.unitNull = row.isNull(4);
            platform::AppendNocase(g.foldedCode, g.code);
            platform::AppendNocase(g.foldedDescription, g.description);
            platform::AppendNocase(g.foldedUnit, g.unit);
            groups.push_back(std::move(g));
        } else if (exact) {
            const ItemGroup& g = groups[group];
            if (g.code != code || g.description != row.text(1) || g.unit != row.text(4))
                return kRefused;
        }
        footer.total += row.number(5);
        ItemGroup& g = groups[group];
        if (!row.isNull(2)) {
            g.priceSum += row.number(2);
            ++g.prices;
        }
        if (!row.isNull(3)) {
            g.quantity += row.number(3);
            g.anyQuantity = true;
        }
        g.total += row.number(5);
        return qsizetype(group);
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

// On a database file the range's rows are read once and grouped here: the
// grouping in SQL sorts every row of the range by three NOCASE texts, which
// on a year of a busy shop costs more than reading the rows. What it gives
// is the statement's result to the row, ordered by description and then
// as the groups come (code, description, unit).
bool ScanItemReport(const ReportContext& ctx, const ReportRange& range, int page, ItemTally& tally,
                    std::vector<size_t>& order)
{
    const bool scanned = ctx.db.ScanRows(
        QStringLiteral("cash"), tally.columns(), [&](const platform::DbScanRow& row) { tally.add(row, false); },
        DateCondition(ctx, range) + KindCondition(page));
    if (!scanned)
        return false;
    order.resize(tally.groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&tally](size_t a, size_t b) { return tally.before(a, b); });
    return true;
}

// A code the footer takes apart from the items, as the server compares it
// (without regard to case or to trailing blanks).
bool ServerCodeIs(const QString& code, QLatin1StringView word)
{
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == QLatin1Char(' '))
        --n;
    return QStringView(code).first(n).compare(word, Qt::CaseInsensitive) == 0;
}

// On a server the engine groups the range. The kind's rows are read by the
// category and date index: left to itself the server walks the whole
// journal for a year of a busy shop, at several times the cost. The
// discount and tax rows come in the same grouping and make the footer
// instead of a second pass over the range.
void QueryItemReport(const ReportContext& ctx, const ReportRange& range, int page, std::vector<ItemLine>& lines,
                     ItemFooter& footer)
{
    const bool byIndex = platform::StoredNumber(ctx.db.GetValue(QStringLiteral(
                             "select count(*) from information_schema.statistics where table_schema = database() and "
                             "table_name = 'cash' and index_name = 'cash_category'"))) > 0;
    const QString side = DebitKind(page) ? QStringLiteral("debit") : QStringLiteral("credit");
    const QString other = DebitKind(page) ? QStringLiteral("credit") : QStringLiteral("debit");
    auto rs = ctx.db.OpenRecordset(
        QStringLiteral("select code, description, avg(price) as avg_price, sum(quantity) as sum_quantity, unit, sum(") +
        side + QStringLiteral(") as total, sum(") + other + QStringLiteral(") as other_side from cash") +
        (byIndex ? QStringLiteral(" force index (cash_category)") : QString()) +
        QStringLiteral(" where code is not null and ") + DateCondition(ctx, range) + KindCondition(page) +
        QStringLiteral(" group by code, description, unit order by description asc, code asc, unit asc"));
    ItemFooter sums;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant code = rs->Fields(QStringLiteral("code")).Value();
        const QString codeText = code.toString();
        if (ServerCodeIs(codeText, QLatin1StringView("DS"))) {
            sums.discount += Field(*rs, "other_side");
            continue;
        }
        const double total = Field(*rs, "total");
        if (ServerCodeIs(codeText, QLatin1StringView("PN"))) {
            sums.tax += total;
            continue;
        }
        sums.total += total;
        lines.push_back({code, rs->Fields(QStringLiteral("description")).Value(), Field(*rs, "avg_price"),
                         rs->Fields(QStringLiteral("sum_quantity")).Value(),
                         rs->Fields(QStringLiteral("unit")).toString(), total});
    }
    if (!lines.empty())
        footer = sums;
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

// The journal's last row id as of now.
qint64 LastJournalRow(platform::DbConnection& db)
{
    return platform::StoredNumber(db.GetValue(QStringLiteral("select max(rowid) from cash")));
}

} // namespace

// A report on a database file with its tally: the rows the journal gains
// afterwards are added to it, while nothing else in the journal changed.
class KeptItemReport {
public:
    KeptItemReport(const ReportRange& range, int page) : range(range), page(page), tally(page) {}
    ReportRange range;
    int page;
    ItemTally tally;
    // The groups in the report's order.
    std::vector<size_t> order;
    Report report;
    QByteArray stamp;
    qint64 lastRow = 0;
    // Set once an update failed part way: the tally is no longer whole.
    bool spent = false;
};

ReportRows OpenItemReport(const ReportContext& ctx, const ReportRange& range, int page)
{
    const QByteArray stamp = ctx.db.appendStamp(QStringLiteral("cash"));
    if (stamp.isEmpty())
        return Held(BuildItemReport(ctx, range, page));
    auto kept = std::make_shared<KeptItemReport>(range, page);
    kept->stamp = stamp;
    kept->lastRow = LastJournalRow(ctx.db);
    if (!ScanItemReport(ctx, range, page, kept->tally, kept->order))
        return Held(BuildItemReport(ctx, range, page));
    Report r = ItemReportHead(ctx, range, page);
    for (size_t g : kept->order)
        r.add(ItemLineText(kept->tally.line(g)));
    AddItemFooter(ctx, kept->tally.footer, r);
    ReportRows rows = Held(r);
    // Another workstation's commit between the two looks: what was read
    // is shown, but not kept to be added to.
    if (ctx.db.appendStamp(QStringLiteral("cash")) == stamp) {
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
    const QByteArray stamp = ctx.db.appendStamp(QStringLiteral("cash"));
    if (stamp.isEmpty() || stamp != kept->stamp)
        return std::nullopt;
    const qint64 last = LastJournalRow(ctx.db);
    if (last == kept->lastRow)
        return shown;
    kept->spent = true;
    std::vector<size_t> touched;
    bool refused = false;
    // By the row ids alone: the kind's index would walk the whole range.
    ctx.db.ScanRows(
        QStringLiteral("cash not indexed"), kept->tally.columns(),
        [&](const platform::DbScanRow& row) {
            const qsizetype group = kept->tally.add(row, true);
            refused = refused || group == ItemTally::kRefused;
            if (group >= 0)
                touched.push_back(size_t(group));
        },
        QStringLiteral("rowid > %1 and rowid <= %2 and ").arg(kept->lastRow).arg(last) + DateCondition(ctx, range) +
            KindCondition(page));
    if (refused || ctx.db.appendStamp(QStringLiteral("cash")) != stamp)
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
    kept->lastRow = last;
    kept->spent = false;
    ReportRows rows = Held(kept->report);
    rows.kept = kept;
    return rows;
}

Report BuildItemReport(const ReportContext& ctx, const ReportRange& range, int page)
{
    Report r = ItemReportHead(ctx, range, page);
    ItemTally tally(page);
    std::vector<size_t> order;
    if (ScanItemReport(ctx, range, page, tally, order)) {
        for (size_t g : order)
            r.add(ItemLineText(tally.line(g)));
        AddItemFooter(ctx, tally.footer, r);
        return r;
    }
    std::vector<ItemLine> lines;
    ItemFooter sums;
    QueryItemReport(ctx, range, page, lines, sums);
    for (const ItemLine& l : lines)
        r.add(ItemLineText(l));
    AddItemFooter(ctx, sums, r);
    return r;
}

} // namespace ledger
