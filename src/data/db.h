#pragma once
// The database component: one connection on one database file, queries that
// come back as recordsets read row by row, and statements. It accepts the SQL
// text the windows build (backticked names, '&' as text concatenation) and
// raises DbError, carrying the statement, for every failure.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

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

// One insert run for many rows, as the rows of one save: on a database file
// the statement is made once and each row's values are bound to it (the
// engine would otherwise make the statement and its triggers again for
// every row); on a server each row goes as its own statement text. A row is
// given as the SQL literals its statement holds ('text', 12.5, 7, null), so
// that both ways store the same values in text, integer and real columns.
class DbInserts {
public:
    // head: the statement up to its values, "insert into cash values(".
    DbInserts(DbConnection& db, QString head);
    ~DbInserts();
    DbInserts(const DbInserts&) = delete;
    DbInserts& operator=(const DbInserts&) = delete;
    // Runs head + the literals joined by ", " + ")".
    void insert(const QStringList& literals);
    // The statement's text for the row, as insert runs it.
    QString text(const QStringList& literals) const;

private:
    void finish();
    DbConnection& m_db;
    QString m_head;
    void* m_statement = nullptr;
    void* m_handle = nullptr;
    quint64 m_serial = 0;
    qsizetype m_columns = -1;
};

} // namespace platform
