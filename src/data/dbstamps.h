#pragma once
// What may have changed since an earlier look: the stamps of the database
// and of one table, which the lists and totals compare before they read
// again, and the writes of this connection they count.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "data/dberror.h"

namespace platform {

class DbStamps : public DbFailures {
public:
    // Different whenever the database may have changed since an earlier
    // call: a commit of another connection, a write or schema change of this
    // one, another file opened. Empty where the engine cannot tell.
    QByteArray changeStamp();
    // The same for one table (any spelling of its name): a write of this
    // connection to another table leaves it as it was, so that a list of
    // names is not read again for every cart line. A commit of another
    // connection still changes it, whichever table it wrote; what triggers
    // write is not told apart from the statement that fired them. Empty
    // where the engine cannot tell.
    QByteArray tableStamp(const QString& table);
    // Equal to an earlier one while the table can only have gained rows
    // written by this connection: no other connection has committed, the
    // file and its schema are the same, and this connection neither
    // updated nor deleted rows there, nor rolled a write back (a reader
    // then adds the rows past the last row id it read to what it holds).
    // Empty on a server, where rows are not added in the order of their
    // keys.
    QByteArray appendStamp(const QString& table);
    // What the kept data (keptdata.h) found at the login: the tables,
    // lower case, whose writes a number drawn by triggers tells (none:
    // stamps follow every commit), and how to check again that the number
    // and its triggers are whole once the schema changed.
    void keepNameStamp(QSet<QString> tables, std::function<bool(DbConnection&)> whole);
    // SQLite's count of schema changes (a table made or dropped, a restore
    // into the file), read without waiting: -1 where the engine keeps none,
    // -2 while another workstation holds the file.
    qint64 schemaVersion();
    // The statements of this connection that write (or may write).
    quint64 writeStatementCount() const { return m_writeStatements; }

protected:
    DbStamps() = default;
    ~DbStamps() = default;

    // Counts a statement's write to the table it names (see tableStamp).
    void countWrite(const QString& sql);

    // Writes of this connection whose table cannot be told, and rollbacks:
    // they count against every table.
    quint64 m_writesAnywhere = 0;
    // The number drawn at each write to m_stampTables is in place, as last seen
    // at m_nameStampSchema.
    bool m_nameStamp = false;
    QSet<QString> m_stampTables;
    std::function<bool(DbConnection&)> m_stampWhole;

private:
    // Writes of this connection by table (lower case).
    QHash<QString, quint64> m_writes;
    // Those of them that may change or remove rows already there.
    QHash<QString, quint64> m_rewrites;
    quint64 m_writeStatements = 0;
    // The schema version of the name stamp's last check (SQLite; -1 on a
    // server).
    qint64 m_nameStampSchema = -1;
};

} // namespace platform
