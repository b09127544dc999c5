#pragma once
// What the database holds, as its engine's catalogue tells it: tables,
// their columns, triggers, the column that orders a table's rows, and what
// the login found the database keeps.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/sqlitereader.h"

namespace platform {

class DbTables : public DbReader {
public:
    // Whether the tables the lists read carry the server's row numbers.
    void keepRowKeys(bool all) { m_rowKeys = all; }
    // What keepNameStamp and keepRowKeys told this connection, for a second
    // connection to the same database (taken on this one's thread, adopted
    // on the other's), which then stamps its tables and keys its lists' rows
    // alike.
    struct Kept {
        QSet<QString> stampTables;
        std::function<bool(DbConnection&)> stampWhole;
        bool nameStamp = false;
        bool rowKeys = false;
    };
    Kept kept() const { return {m_stampTables, m_stampWhole, m_nameStamp, m_rowKeys}; }
    void adoptKept(const Kept& k)
    {
        keepNameStamp(k.nameStamp ? k.stampTables : QSet<QString>(), k.stampWhole);
        keepRowKeys(k.rowKeys);
    }
    // How many of the named triggers the database holds, on the given
    // tables (a server then reads the triggers of those tables only, not
    // of every table it serves).
    int TriggerCount(const QStringList& names, const QStringList& tables);
    // The column that orders those tables' rows as a scan returns them, to
    // read a list of them by pages: the row id on a file, the column above
    // on a server that took it, empty otherwise.
    QString rowKey() const;
    // Whether the database keeps its running totals (the cash balance and
    // the monthly stock figures) by itself; set once they are checked.
    bool keepsSummaries() const { return m_summaries; }
    void setKeepsSummaries(bool on) { m_summaries = on; }
    // Whether the database keeps the tokens of recent writes (writetoken),
    // by which a write whose COMMIT got no answer is found or not.
    bool keepsWriteTokens() const { return m_writeTokens; }
    void setKeepsWriteTokens(bool on) { m_writeTokens = on; }

    bool hasTable(const QString& name);
    // The tables of the database, and the columns of one of them in their
    // order, as the engine's catalogue tells them.
    QStringList tableNames();
    QStringList columnNames(const QString& table);

protected:
    DbTables() = default;
    ~DbTables() = default;

    bool m_summaries = false;
    bool m_writeTokens = false;
    bool m_rowKeys = false;
};

} // namespace platform
