#pragma once
// What other tills do to the database this one works on, looked at once a
// second on a thread and a connection of its own: a server that stalls, or a
// file another process holds locked, then costs the window nothing. The
// window hears of it through signals on its own thread.
#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace platform {
class DbConnection;
}

// The cash balance as the clock shows it.
struct CashReading {
    // Kept: nothing new to show (unchanged, the file held by another
    // workstation, the server not answering); Failed: the database has no
    // journal to sum (a foreign restore) or its kept totals went missing.
    enum Outcome { Kept, Read, Failed };
    Outcome outcome = Kept;
    std::optional<double> balance;
};

// The balance now, unless `stamp` (the database's change stamp at the last
// reading, updated here) tells that nothing changed since. A server gives
// no stamp: it is read every time.
CashReading ReadCashBalance(platform::DbConnection& db, QByteArray& stamp);

class TillWatcher : public QObject {
    Q_OBJECT
public:
    explicit TillWatcher(QObject* parent = nullptr);
    ~TillWatcher() override;

    // Starts looking at the database that db (the window's connection)
    // has open.
    void start(platform::DbConnection& db);
    bool running() const { return m_thread != nullptr; }
    // What the till shows of a cart: `differs` tells, on the watcher's
    // connection, whether the database holds something else now. Empty:
    // no cart shown.
    void watchCart(std::function<bool(platform::DbConnection&)> differs);
    // The balance: a file's read on the window's connection, which never
    // waits on it; a server's on the watcher's, waited for at most `waitMs`,
    // and not at all while an earlier reading has not come back or the
    // server did not answer the last look.
    CashReading readCash(bool summaries, int waitMs = 500);
    // Whether the server answered the last look (a file always does).
    bool answering() const;
    // This till replaces the database itself: its own restore is no news.
    void pause(bool paused);

signals:
    // The database holds another cart than the one shown.
    void cartDiffers();
    void answeringChanged(bool answering);
    // The database was replaced (restored from a backup) or dropped at
    // another till: nothing this session read of it holds any more.
    void databaseGone();

public:
    // What the window and the watcher's thread share.
    struct Shared;

private:
    void cartSeen(quint64 generation);
    void goneSeen();
    void stop();

    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    // The watcher's side, on its thread; gone with the thread.
    QObject* m_looker = nullptr;
    platform::DbConnection* m_db = nullptr;
    // The window's connection's stamp at the last reading of a file.
    QByteArray m_cashStamp;
};
