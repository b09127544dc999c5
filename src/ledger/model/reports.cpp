/*
 * Holds what the reports share and picks the report of a page. OpenReport and BuildReport switch
 * on the page index: the journal, the four item pages, the recap and the stock page each go to
 * their own builder. Stock is only built whole, and Held wraps its lines as rows read from memory.
 * HoldReport turns opened rows back into a whole Report, taking each line's ID from its last 20
 * characters only inside the journal's span. The date helpers parse a stored 'yyyy-mm-dd' prefix
 * by hand, from text and from bytes alike.
 */
#include "ledger/model/reports.h"

#include "data/db.h"
#include "data/sqltext.h"
#include "data/textcells.h"
#include "ledger/model/itemreport.h"
#include "ledger/model/journalreport.h"
#include "ledger/model/recapreport.h"
#include "ledger/model/reportcommon.h"
#include "ledger/model/stockreport.h"

using platform::FormatAmount;
using platform::Str;

namespace ledger {

const QString kBlank = QStringLiteral(" ");

// An amount cell that shows "-" for nothing.
QString AmountOrDash(double v)
{
    // Only an exact zero shows the dash; a tiny nonzero remainder is still formatted as an amount.
    return v == 0 ? QStringLiteral("-") : FormatAmount(v);
}

double Field(const platform::DbRecordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toDouble();
}

QString Date(const ReportContext& ctx, const QDate& d)
{
    return platform::DateLiteral(ctx.dbKind, d);
}

ReportRows Held(Report r)
{
    ReportRows rows;
    rows.sql = r.sql;
    // The lines move into the source and the report's ids are dropped, so idFirst and idCount stay
    // 0 and HoldReport later gives every line ID 0.
    rows.rows = std::make_shared<platform::LinesSource>(std::move(r.lines));
    return rows;
}

QString GetPage(int index)
{
    static const char* const words[] = {"General",    "Jual",       "Beli",    "Kas Masuk", "Kas Keluar",
                                        "Retur Jual", "Retur Beli", "Summary", "Stok"};
    // Any index outside 0 to 8 gives a null string rather than reading past the table.
    return index >= 0 && index < 9 ? QString::fromLatin1(words[index]) : QString();
}

QString GetPage2(int index)
{
    static const char* const words[] = {"General",    "Sale",       "Shop", "Cash In", "Cash Out",
                                        "Sale Retur", "Shop Retur", "",     ""};
    // Indices 7 and 8 have no English word and give empty text, as an index out of range does.
    return index >= 0 && index < 9 ? QString::fromLatin1(words[index]) : QString();
}

QString ShownCategory(const QString& category)
{
    static const QHash<QString, QString> shown = {
        {QStringLiteral("Sale"), QStringLiteral("Jual")},
        {QStringLiteral("Shop"), QStringLiteral("Beli")},
        {QStringLiteral("Cash In"), QStringLiteral("Kas Masuk")},
        {QStringLiteral("Cash Out"), QStringLiteral("Kas Keluar")},
        {QStringLiteral("Sale Retur"), QStringLiteral("Retur Jual")},
        {QStringLiteral("Shop Retur"), QStringLiteral("Retur Beli")},
    };
    // A word missing from the table comes back unchanged, so 'General' stays 'General'.
    return shown.value(category, category);
}

QString FilterColumn(int index)
{
    static const char* const columns[] = {"Cashier", "Charge", "Category", "Code", "Description"};
    return index >= 0 && index < 5 ? QString::fromLatin1(columns[index]) : QString();
}

QString DateCondition(const ReportContext& ctx, const ReportRange& range)
{
    // BETWEEN includes both ends, and ctx.dbKind decides the form of each date literal.
    return QStringLiteral("moment between ") + Date(ctx, range.from) + QStringLiteral(" and ") + Date(ctx, range.to);
}

namespace {

char16_t Unit(char c)
{
    // The cast goes through unsigned char, so a byte above 127 becomes its Latin-1 unit from 128
    // to 255 and is never sign-extended.
    return char16_t(static_cast<unsigned char>(c));
}
char16_t Unit(QChar c)
{
    return c.unicode();
}

template <class Text> QDate DayOf(const Text& t)
{
    // Unit lets one parser read both a QStringView and a QByteArrayView.
    auto at = [&t](int i) { return Unit(t[i]); };
    // Only the first 10 characters are read, so text with a time after the day still parses as
    // that day.
    if (t.size() < 10 || at(4) != u'-' || at(7) != u'-')
        return QDate();
    int part[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
    for (int p = 0; p < 3; ++p) {
        for (int i = from[p]; i < to[p]; ++i) {
            if (at(i) < u'0' || at(i) > u'9')
                return QDate();
            // Each part is built digit by digit from positions 0-3, 5-6 and 8-9; a non-digit at
            // any of them makes the whole date invalid.
            part[p] = part[p] * 10 + int(at(i) - u'0');
        }
    }
    // A year of 0 is refused here, and a month or day out of range makes the QDate constructor
    // return an invalid date.
    return part[0] > 0 ? QDate(part[0], part[1], part[2]) : QDate();
}

} // namespace

QDate StoredDay(QStringView text)
{
    return DayOf(text);
}

QDate StoredDay(QByteArrayView text)
{
    return DayOf(text);
}

QString ShowDate(const QVariant& moment)
{
    const QString text = Str(moment);
    // Validity is checked first, so the slicing below only runs on text with '-' at 4 and 7 and at
    // least 10 characters; whatever follows the tenth character is dropped.
    if (!StoredDay(text).isValid())
        return text;
    const QStringView t(text);
    QString out;
    out.reserve(10);
    out.append(t.mid(8, 2)).append(QLatin1Char('/')).append(t.mid(5, 2)).append(QLatin1Char('/')).append(t.left(4));
    return out;
}

QString NumberText(const platform::DbField& field)
{
    const int type = field.Value().typeId();
    // Only these three numeric types are reformatted; a number stored as text keeps its stored
    // form.
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        return platform::FormatNumber(field.toDouble());
    return field.toString();
}

QString Rule()
{
    return QString(184, QLatin1Char('-'));
}

qint64 LineId(const QString& line)
{
    // A line shorter than 20 characters cannot hold the ID column; a tail that is not a number
    // also gives 0, because toLongLong returns 0 when it fails.
    if (line.size() < 20)
        return 0;
    return QStringView(line).right(20).trimmed().toLongLong();
}

Report HoldReport(const ReportRows& rows)
{
    Report r;
    r.sql = rows.sql;
    platform::ForEachRow(*rows.rows, [&](qsizetype at, const QString& line) {
        r.add(line, at >= rows.idFirst && at < rows.idFirst + rows.idCount ? LineId(line) : 0);
    });
    return r;
}

std::optional<ReportRows> OpenReport(const ReportContext& ctx, int page, const ReportRange& range,
                                     const JournalFilter& filter, bool warehouseColumn)
{
    // Sales through CashOut share one item-report builder, which tells them apart by the page it
    // is given.
    switch (page) {
    case Journal: return OpenJournal(ctx, range, filter, warehouseColumn);
    case Sales:
    case Purchases:
    case CashIn:
    case CashOut: return OpenItemReport(ctx, range, page);
    case Recap: return OpenRecap(ctx, range);
    // Stock has no paged reader, so it is built whole and then held.
    case Stock: return Held(BuildStock(ctx, range));
    default: return std::nullopt;
    }
}

std::optional<ReportRows> UpdateReport(const ReportContext& ctx, const ReportRows& shown, int page,
                                       const ReportRange& range)
{
    // Every page goes to the item report's updater along with the shown rows.
    return UpdateItemReport(ctx, shown, page, range);
}

std::optional<Report> BuildReport(const ReportContext& ctx, int page, const ReportRange& range,
                                  const JournalFilter& filter, bool warehouseColumn)
{
    // This matches OpenReport case for case but returns the whole report rather than paged rows.
    switch (page) {
    case Journal: return BuildJournal(ctx, range, filter, warehouseColumn);
    case Sales:
    case Purchases:
    case CashIn:
    case CashOut: return BuildItemReport(ctx, range, page);
    case Recap: return BuildRecap(ctx, range);
    case Stock: return BuildStock(ctx, range);
    default: return std::nullopt;
    }
}

} // namespace ledger
