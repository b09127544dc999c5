#pragma once
// A failure of the database component: the error every statement raises,
// and how the connection takes one (the driver's own words, a lost server,
// a busy file).
#include <QString>
#include <stdexcept>

#include "data/dbcore.h"

namespace platform {

class DbError : public std::runtime_error {
public:
    // A failure the program words itself; detail carries what the engine
    // said about it, for the log.
    DbError(const QString& message, const QString& sql = QString(), const QString& nativeCode = QString(),
            const QString& detail = QString());
    // A failure in the engine's own words: the operator is told what it
    // means, never the words themselves.
    // onServer: the code is a database server's (through ODBC), not the
    // file engine's.
    static DbError fromEngine(const QString& engineText, const QString& sql, const QString& nativeCode,
                              bool onServer = false);
    // The database file is no longer where the connection opened it.
    static DbError missingFile(const QString& path, const QString& sql = QString());
    // The connection to the database server is gone; the driver's words
    // and codes go to the log.
    static DbError lostConnection(const QString& driverText, const QString& sql, const QString& nativeCode);

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    // The engine's own error code ("" when the failure did not come from
    // the engine), so that a busy or read-only file can be told apart.
    const QString& nativeCode() const { return m_nativeCode; }
    bool byEngine() const { return m_byEngine; }
    bool onServer() const { return m_onServer; }
    // The path of the database file that is gone; "" for any other failure.
    const QString& missingPath() const { return m_missingPath; }
    // The server's connection was lost (or could not be made again).
    bool connectionLost() const { return m_connectionLost; }
    // Everything known of the failure, the statement included, for the log.
    QString text() const;

private:
    QString m_message;
    QString m_sql;
    QString m_nativeCode;
    QString m_detail;
    QString m_missingPath;
    bool m_byEngine = false;
    bool m_onServer = false;
    bool m_connectionLost = false;
};

class DbFailures : public DbCore {
protected:
    DbFailures() = default;
    ~DbFailures() = default;

    // The ODBC driver's own words (and states) left on the connection,
    // for a statement Qt's driver could not even start.
    QString driverWords(QString* code) const;
    // A failed statement: raised as DbError, and a busy database makes the
    // rest of the event fail at once instead of waiting again.
    DbError failure(const QString& message, const QString& sql, const QString& code);

    // Until the event loop turns, statements fail at once instead of
    // waiting on a lock another workstation holds (see waitNoLonger).
    bool m_waitingNoLonger = false;

private:
    // A failure the engine reported; told as the file being gone when it is.
    DbError engineError(const QString& text, const QString& sql, const QString& code) const;
    void waitNoLonger();
};

} // namespace platform
