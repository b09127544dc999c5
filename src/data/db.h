#pragma once
// The database component: one connection on one database file, queries that
// come back as recordsets read row by row, and statements. It accepts the SQL
// text the windows build (backticked names, '&' as text concatenation) and
// raises DbError, carrying the statement, for every failure.
//
// DbConnection is the one object callers hold. It is made of a class for
// each job of the connection, each standing on the one before:
//   DbCore          dbcore.h        the engine's connection, its file or
//                                   server, the time limits
//   DbFailures      dberror.h       a failure taken: DbError, the driver's
//                                   words, a busy file
//   DbStamps        dbstamps.h      what changed since an earlier look
//   DbTransactions  dbtransaction.h the write transaction
//   DbStatements    dbstatement.h   one statement run, the read for display
//   DbReader        sqlitereader.h  queries into recordsets, cursors, passes
//   DbTables        dbtables.h      tables, columns, triggers, the row key
// and this class adds the connection's life: opened and closed. What a job
// keeps for the jobs after it is protected; a job's rare call of one after
// it goes through self().
#include <QString>

#include "data/dbinserts.h"
#include "data/dbtables.h"

namespace platform {

class DbConnection final : public DbTables {
    friend class DbInserts;

public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing database file; never creates one. A missing file or
    // a file that is not a database is refused with DbError, and the file
    // that was open before stays open.
    void Open(const QString& path, bool readOnly = false);
    // An ODBC data source (a connection text or a DSN). Every statement has
    // a time limit (seconds; 0 for serverTimeout()) unless the text sets
    // one itself: a server that stalls fails the statement instead of
    // holding the till.
    void OpenOdbc(const QString& connectionText, int timeoutSeconds = 0);
    void Close();

private:
    // The end of Open and OpenOdbc: the trial connection, opened and
    // checked, takes this one's place, and only now is the database open
    // before closed. A connection that will not open again under its own
    // name raises `refusal`.
    void adoptTrial(const QString& trial, const QString& refusal, const QString& path, bool odbc, bool readOnly);
};

inline DbConnection& DbCore::self()
{
    return static_cast<DbConnection&>(*this);
}

} // namespace platform
