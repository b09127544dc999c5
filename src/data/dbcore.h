#pragma once
// What every job of the connection stands on: the engine's connection under
// its name, the database file or server it is on, the time limits, and a
// file put back or a server back taken up again before a statement. Its
// bodies live with the connection's life in db.cpp.
#include <QString>
#include <memory>

class QObject;

namespace platform {

class DbConnection;

class DbCore {
public:
    DbCore(const DbCore&) = delete;
    DbCore& operator=(const DbCore&) = delete;

    // A database is open; on a server, also while its connection is lost
    // until the next statement makes it again.
    bool isOpen() const;
    QString path() const { return m_path; }
    bool isOdbc() const { return m_odbc; }
    // The server's number for this connection's session (0 on a file): the
    // session a lost answer left behind is known by it.
    qint64 serverSession() const { return m_serverSession; }

    // How long a statement waits for another workstation's lock before it
    // fails as busy; it applies to connections opened afterwards.
    static int busyTimeout();
    static void setBusyTimeout(int ms);
    // How long a server may take to answer one statement (and to accept a
    // connection) before it counts as lost; for connections opened
    // afterwards.
    static int serverTimeout();
    static void setServerTimeout(int seconds);
    // The connection text with the driver's read, write and connect time
    // limits set to `seconds`, or, with keepOwn, left as the text sets them.
    static QString withServerTimeouts(const QString& connectionText, int seconds, bool keepOwn = false);

protected:
    // Only as a part of a DbConnection, which self() is.
    DbCore();
    ~DbCore();
    // The whole connection, for a job's call of one stacked above it.
    DbConnection& self();

    void ensureOpen(const QString& sql) const;
    void* sqliteHandle() const;
    // Before a statement outside a transaction (and before any query object
    // holds the connection): a database file deleted since it was opened is
    // refused as missing, and one put back at its path is opened again, so
    // that the session goes on without a new login.
    void followFile(const QString& sql);
    // Before a statement outside a transaction on a server: a connection
    // seen lost is opened again first, so that the session goes on once the
    // server is back, as a database file put back is taken up again.
    void followServer(const QString& sql);
    // Closes and opens the server connection under the same connection
    // text; at most once until the event loop turns, so that an action on a
    // server still down fails at once instead of waiting on every statement.
    void reconnect(const QString& sql);
    // A loss found only after waiting out the time limit: the server
    // stalls, and a connect to it would wait as long again in this action.
    void lostAfterWaiting(qint64 waitedMs);
    // What the session is told after every connect to a server.
    void setUpSession();

    QString m_name;
    QString m_path;
    bool m_odbc = false;
    bool m_readOnly = false;
    quint64 m_openSerial = 0;
    // Read by every job: the write transaction's depth and whether a part
    // of it failed, and whether the statement running is only for display.
    int m_txDepth = 0;
    bool m_txFailed = false;
    bool m_peeking = false;
    qint64 m_serverSession = 0;
    // The server connection failed as lost; the next statement outside a
    // transaction connects again.
    bool m_lost = false;
    bool m_reconnectTried = false;
    int m_serverLimitS = 0;
    // The driver's words and codes of the last loss, for the failures of
    // the statements that follow it without a new attempt.
    QString m_lostText;
    QString m_lostCode;
    std::unique_ptr<QObject> m_eventGuard;

private:
    // No new connect until the event loop turns.
    void spendReconnect();
};

} // namespace platform
