#pragma once
// The item reports of sales, purchases, cash in and cash out (pages 1 to 4):
// the range's rows of the kind grouped by item.
#include "ledger/model/reports.h"

namespace ledger {

// page: Sales, Purchases, CashIn or CashOut.
Report BuildItemReport(const ReportContext& ctx, const ReportRange& range, int page);
// The same as the list shows it, with what it tallied (kept) where the
// engine can tell what the journal gains, so that UpdateItemReport can add
// those rows.
ReportRows OpenItemReport(const ReportContext& ctx, const ReportRange& range, int page);
// The report shown brought up to date by the journal's rows added since,
// while nothing else in the journal changed; nothing otherwise.
std::optional<ReportRows> UpdateItemReport(const ReportContext& ctx, const ReportRows& shown, int page,
                                           const ReportRange& range);
// How many journal rows a file's range holds before a report reads it in
// parts side by side (fewer are read sooner by one statement). Tests
// lower it to have their small ranges read in parts.
void SetFileRowsReadInParts(long long rows);
// The item report's row query of a page.
QString ItemReportSql(const ReportContext& ctx, const ReportRange& range, int page);

} // namespace ledger
