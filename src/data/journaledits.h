#pragma once
// A number a server database draws anew whenever a journal row is changed
// or removed, never when one is added, kept by triggers on the journal. A
// till that holds what it tallied from the journal's rows tells by it that
// those rows are still as it read them: a server numbers its rows in no
// order a reader can follow, but the journal's IDs are drawn by the writers
// in turn, so the rows added since are the ones with a larger ID. A file
// needs none: the engine tells a reader what changed (appendStamp).
#include <QtGlobal>
#include <functional>
#include <optional>

namespace platform {

class DbConnection;

// The table and its triggers are there; always on a file.
bool JournalEditsComplete(DbConnection& db);
// Makes them anew, inside the caller's write transaction.
void BuildJournalEdits(DbConnection& db, const std::function<void(double)>& progress = {});
// The number as of now; nothing where the database does not keep it.
std::optional<qint64> JournalEditDraw(DbConnection& db);

} // namespace platform
