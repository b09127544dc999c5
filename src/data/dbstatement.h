#pragma once
// Running one statement: the checks before it, one more try on a server
// connected again, the read for display that never waits, and the SQL text
// as the engine reads it.
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "data/dbtransaction.h"

class QSqlQuery;

namespace platform {

class DbStatements : public DbTransactions {
public:
    void Execute(const QString& sql);
    // First column of the first row; null when the query gives no row.
    QVariant GetValue(const QString& sql);
    // The first row of a query that is only for display: it never waits on
    // another workstation's lock. Nothing (no value) when the database is
    // busy right now; other failures raise DbError.
    std::optional<QVector<QVariant>> PeekRow(const QString& sql);
    // Another connection to the same server found it silent: until told
    // otherwise, an action's first statement on a server fails at once with
    // the words for it instead of waiting out the time limit.
    void setServerSilent(bool silent) { m_serverSilent = silent; }
    // The statements this connection has run.
    quint64 statementCount() const { return m_statements; }

    // The SQL text as the engine reads it: each chain "a & b & c" outside
    // literals and quoted names becomes one call that joins its operands as
    // texts (orv_concat on SQLite, concat_ws on an ODBC source), an operand
    // reaching as far as '&' binds (arithmetic is inside, comparisons,
    // commas and clause words are outside).
    static QString translate(const QString& sql, bool odbc = false);

protected:
    DbStatements() = default;
    ~DbStatements() = default;

    // Runs a statement of the caller's SQL text; a failure inside a
    // transaction fails the whole transaction.
    void run(QSqlQuery& q, const QString& sql);
    // The checks and the count before any statement runs.
    void beforeStatement(const QString& sql);

    quint64 m_statements = 0;
    bool m_serverSilent = false;
};

} // namespace platform
