#pragma once
// One login at the shop: the connection it works on, the operator, and the
// door every write passes. Windows live as long as the program and connect
// the procedure that rebuilds what they show to the news they depend on;
// a write declares what it changes, and the door tells it once the write
// is committed (or refused because what the window showed is gone), so
// that no writer needs to know which windows show it.
#include "core/model/tillstate.h"
#include "core/model/tillwatcher.h"
#include "data/db.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>
#include <vector>

class QThread;

// What a write changes, for the windows that show it.
enum News : unsigned {
    NewsNone = 0,
    NewsJournal = 1,
    NewsCart = 2,
    NewsCatalogue = 4,
    NewsStock = 8,
    NewsSettings = 16,
    NewsAll = 31,
};

// A write as the door knows it: the news it declares, and the entry it
// books. Two writes of the same entry (its kind and the values the window
// sends, e.g. "journal row|2026-12-13|Kas|5000") are one booking as far as
// a lost answer goes: while the first is unsettled the second is refused,
// and once the first is found saved the second is refused once as already
// saved. An empty entry is settled and told all the same, but never stops a
// later write.
struct WriteKind {
    unsigned news = NewsNone;
    QString entry;
    // The news of the write when it changed nothing (refused inside, as
    // what the window showed is gone, or nothing left to write): the
    // windows that show it refill. None by default: the window that asked
    // tells the operator.
    unsigned refused = NewsNone;
    // Whether the entry, found saved late, is refused once more as already
    // saved. A write that compares the rows shown inside its transaction
    // needs no mark: the rows it booked are gone, so a second Save is
    // refused as changed, and a mark left behind would refuse a later entry
    // that happens to read the same (a new cart whose lines took the
    // numbers of the old).
    bool markBooked = true;
};

class ShopSession : public QObject {
    Q_OBJECT
public:
    ShopSession(platform::DbConnection& db, const QString& user);
    ~ShopSession() override;

    platform::DbConnection& db() const { return m_db; }
    const QString& user() const { return m_user; }
    // The cashier's choices in this login.
    TillState& till() { return m_till; }
    // What other tills do to the database, looked at off the window's
    // thread; a cart changed elsewhere comes as cartChanged.
    TillWatcher& watcher() { return m_watcher; }

    // The one door. Runs body(db) as one transaction (joining the one open
    // when a write is made inside another), with the write's guards and its
    // comparison with what the window showed inside body; stores the
    // write's token in the same transaction; commits; tells the news. A
    // body that gave up its transaction (a guard refused, the rows shown
    // are gone), or that found nothing to write, tells the kind's refused
    // news. A failure rolls back and is thrown, the
    // news untold. A COMMIT without an answer is settled off this thread:
    // the write throws DbError with CheckingText at once, and what became
    // of it is told by writeSettled once the server lets it be known.
    template <class F> auto write(const WriteKind& kind, F&& body) -> std::invoke_result_t<F, platform::DbConnection&>
    {
        using R = std::invoke_result_t<F, platform::DbConnection&>;
        if (m_depth > 0) {
            // A write inside another is part of it: its news waits for the
            // outer commit.
            m_news |= kind.news;
            return body(m_db);
        }
        enter(kind);
        Door door(*this);
        if constexpr (std::is_void_v<R>) {
            body(m_db);
            finish();
        } else {
            R result = body(m_db);
            finish();
            return result;
        }
    }
    // News the write under way learnt it must tell, whether it wrote or
    // not (a new price in the catalogue; a row found gone, shown gone).
    void tell(unsigned news) { m_told |= news; }
    // Tells news outside a write: the database replaced or reopened as a
    // whole (a restore, a database made anew).
    void announce(unsigned news);

    // Writes whose COMMIT got no answer and that are not settled yet.
    int unsettledCount() const { return int(m_unsettled.size()); }
    // Asks at once about them rather than at the next try (each second);
    // each settled is told by writeSettled.
    void settleUnsettled();
    // Waits at most ms, the window live meanwhile, for them to be settled;
    // whether none is left.
    bool waitSettled(int ms);

    // What the operator is told of a write being checked, refused meanwhile.
    static QString CheckingText();
    // What the operator leaving the login is told of writes still checked.
    static QString LeftUncheckedText();

signals:
    // The cash journal (a sale, a purchase, a row by hand, a delete).
    void journalChanged();
    // A held cart: its lines, their ticks, the charge it is held under.
    void cartChanged();
    // The items and contact tables, and so the names the lists offer.
    void catalogueChanged();
    // Stock items, their movements and their recipes.
    void stockChanged();
    // The business settings.
    void settingsChanged();
    // A write whose answer was lost is settled at last: saved or not, in
    // the words the operator is told.
    void writeSettled(bool saved, const QString& text);

private:
    // The watcher's word on the server, for the window's own connection.
    void serverAnswering(bool answering);
    struct Unsettled {
        QString token;
        QString entry;
        unsigned news = NewsNone;
        qint64 session = 0; // the server's session the write ran in
        bool markBooked = true;
    };
    // Rolls back what the door opened unless it was committed.
    struct Door {
        explicit Door(ShopSession& s) : session(s) {}
        ~Door() { session.leave(); }
        ShopSession& session;
    };
    void enter(const WriteKind& kind);
    void finish();
    void leave();
    void emitNews(unsigned news);
    // Hands a write whose COMMIT got no answer to the settler's thread.
    void settleLater(const Unsettled& u);
    // The settler's answer for the write that stored token.
    void settled(const QString& token, bool saved);

    platform::DbConnection& m_db;
    QString m_user;
    TillState m_till;
    int m_depth = 0;
    bool m_committed = false;
    unsigned m_news = NewsNone;
    unsigned m_refusedNews = NewsNone;
    unsigned m_told = NewsNone;
    quint64 m_writesBefore = 0;
    QString m_token;
    QString m_entry;
    bool m_markBooked = true;
    qint64 m_writes = 0;
    qint64 m_session = 0;
    std::vector<Unsettled> m_unsettled;
    // Entries found saved after their answer was lost, not written again.
    QStringList m_booked;
    // The thread that settles, made at the first lost answer.
    QThread* m_settleThread = nullptr;
    QObject* m_settler = nullptr;
    TillWatcher m_watcher;
};
