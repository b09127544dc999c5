#pragma once
// The write transaction: nested levels joining one, all of it or none of
// it, and the new id taken inside it.
#include <QString>

#include "data/dbstamps.h"

namespace platform {

class DbTransactions : public DbStamps {
public:
    // Write transaction (BEGIN IMMEDIATE on SQLite, a database-wide named lock
    // on a server, so another workstation waits instead of interleaving). Nested calls join the outer one, and
    // all of it commits or none of it: once any part has failed (an inner
    // Rollback, a failed statement, the engine ending the transaction by
    // itself), every later statement and Begin and the outer Commit raise
    // DbError until the outermost Rollback. A COMMIT the engine refuses (a
    // reader on another workstation outlasting the busy timeout) is tried a
    // few times, then rolled back and raised: the file is never left locked.
    void Begin();
    void Commit();
    void Rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    // Whether the transaction open now was given up by a level inside it
    // (its Commit would only roll back).
    bool transactionGivenUp() const { return m_txDepth > 0 && (m_txFailed || !engineInTransaction()); }

protected:
    DbTransactions() = default;
    ~DbTransactions() = default;

    // The engine's own word on whether a transaction is open.
    bool engineInTransaction() const;

private:
    // BEGIN, COMMIT or ROLLBACK; the engine's result code (0 for success),
    // its message and its native code for DbError.
    int control(const char* statement, QString* error, QString* code = nullptr);
    void releaseWriteLock();
};

// All of it or none of it: rolls back unless commit() was called.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& db);
    ~DbTransaction();
    void commit();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

private:
    DbConnection& m_db;
    bool m_done = false;
};

// A new id for the table: 1 for an empty table, else the largest plus 1.
// Call it inside the write transaction of the insert that uses it, so that
// two workstations on one file never take the same id.
qint64 NewId(DbConnection& db, const QString& table, const QString& idColumn);

} // namespace platform
