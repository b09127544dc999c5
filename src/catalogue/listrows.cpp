/*
 * Acts on a catalogue list's rows only as the operator saw them. ChosenRow compares the
 * highlighted row before and after the list reads it again, and checks its record through the
 * caller's `shown`, warning instead of returning when either fails. MarkedRows collects the marked
 * rows. ShowMarkState and TellGone keep the Check All box and the operator in step with the
 * outcome.
 */
#include "catalogue/listrows.h"

#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/mmain.h"
#include "platform/controls.h"

#include <QSignalBlocker>

namespace catalogue {

std::optional<QString> ChosenRow(platform::ListBox& list, const std::function<bool(const QString&)>& shown,
                                 const std::function<bool(const QString& code)>& exists)
{
    const int row = list.ListIndex();
    // Record rows begin at row 2, so any index below that yields nothing, and no message is shown.
    if (row < 2)
        return std::nullopt;
    const QString seen = list.List(row);
    // Dropping the cached rows makes the next List(row) read the row again, so a record changed or
    // replaced meanwhile no longer equals `seen`.
    list.forgetRows();
    if (list.List(row) == seen && shown(seen))
        return seen;
    const QString code = RowCode(seen);
    mMain::MsgWarn(exists(code) ? ChangedMessage(code) : GoneMessage(code), mMain::MsgTitleWarn);
    return std::nullopt;
}

QStringList MarkedRows(platform::ListBox& list)
{
    QStringList rows;
    // The scan starts at 2 because rows 0 and 1 hold no record.
    for (int i = 2; i < list.ListCount(); ++i)
        if (list.Selected(i))
            rows << list.List(i);
    return rows;
}

void ShowMarkState(platform::CheckBox& all, const platform::ListBox& list)
{
    // An empty list counts as unticked, although zero marked rows equals zero rows.
    const int value = list.ListCount() > 0 && list.SelCount() == list.ListCount() ? 1 : 0;
    if (all.Value() == value)
        return;
    QSignalBlocker block(&all);
    all.setValue(value);
}

void TellGone(int gone)
{
    if (gone > 0)
        mMain::MsgWarn(GoneMarkedMessage(gone), mMain::MsgTitleWarn);
}

unsigned NewsOf(const Wrote& wrote)
{
    return (wrote.catalogue ? NewsCatalogue : NewsNone) | (wrote.stock ? NewsStock : NewsNone);
}

} // namespace catalogue
