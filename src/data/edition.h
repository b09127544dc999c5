#pragma once
// Which program made a database and for which edition of its schema. A file
// carries it in the engine's own header (application_id, user_version), a
// server database in a table of its own. A database of an earlier edition,
// or one never stamped (as every file of the first release), is brought up to
// this one by the kept-data upgrade (summaries.h), which writes the stamp in
// its own transaction; one of a later edition is refused before anything is
// written to it, since this program would give it triggers and totals beside
// the ones it already keeps.
#include <QString>

namespace platform {

class DbConnection;

// The edition of the schema this program makes and reads. Whatever changes
// what the upgrade builds (a kept table, a trigger's rule, a table of the
// login's) raises it by one, and the upgrade's steps build the change.
constexpr int kSchemaEdition = 3;

// "ORVN": the file is this program's.
constexpr int kApplicationId = 0x4F52564E;

struct Edition {
    // Stamped by this program at all; an unstamped database is of the
    // first release or of no program known here.
    bool stamped = false;
    // Stamped by another program.
    bool foreign = false;
    int number = 0;
};

// The stamp of the open database; a read that fails reads as unstamped.
Edition ReadEdition(DbConnection& db);

// Why this program must not write to the open database, in words: it is
// another program's, or of a later edition than this program's; "" when it
// may. Reads only.
QString EditionRefusal(DbConnection& db);
// The same raised as DbError.
void RefuseUnknownEdition(DbConnection& db);

// What must exist before the stamp can be written inside a transaction (on a
// server, the table of the stamp: its creation would end a transaction).
void PrepareEditionStamp(DbConnection& db);

// Writes this program's identity and edition; call it inside the write
// transaction of the upgrade that brought the database to it.
void StampEdition(DbConnection& db);

} // namespace platform
