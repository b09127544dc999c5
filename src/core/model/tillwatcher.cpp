#include "core/model/tillwatcher.h"

#include "data/db.h"
#include "data/failure.h"
#include "data/summaries.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using platform::DbConnection;
using platform::DbError;

CashReading ReadCashBalance(DbConnection& db, QByteArray& stamp)
{
    // Kept totals or not, nothing is read while the file is as it was.
    const QByteArray now = db.changeStamp();
    if (!now.isEmpty() && now == stamp)
        return {};
    CashReading r;
    try {
        const std::optional<platform::CashTotals> totals = platform::PeekCashTotals(db);
        if (!totals)
            return r;
        r.outcome = CashReading::Read;
        r.balance = totals->balance();
    } catch (const DbError&) {
        r.outcome = CashReading::Failed;
    }
    stamp = now;
    return r;
}

struct TillWatcher::Shared {
    // The standard library's, not Qt's: a thread checker sees a wait let the
    // lock go only inside code it instruments.
    std::mutex mutex;
    std::condition_variable cashRead;
    std::function<bool(DbConnection&)> cart;
    quint64 cartGeneration = 0;
    quint64 cashAsked = 0;
    quint64 cashDone = 0;
    bool cashSummaries = false;
    CashReading cash;
    std::atomic<bool> answering{true};
    std::atomic<bool> paused{false};
};

namespace {

// A server answers in far less; one that takes longer is told as not
// answering, and the next look tries again.
constexpr int kServerTimeoutS = 5;
constexpr int kTickMs = 1000;

// The database's identity, from the same question on either engine: the
// name stamp's origin (drawn anew by every restore), and on a server the
// time its table was made (a database dropped and loaded again from a dump
// makes it anew).
const QString kFileIdentity = QStringLiteral("select origin from namestamp");
const QString kServerIdentity =
    QStringLiteral("select n.origin, t.create_time from namestamp n, information_schema.tables t "
                   "where t.table_schema = database() and t.table_name = 'namestamp'");

// The engine says the table or the database is not there: SQLite in its
// words, MariaDB by its codes for a missing table and an unknown database.
bool tableMissing(const DbError& e)
{
    if (e.onServer()) {
        const QStringList codes = e.nativeCode().split(QLatin1Char(';'));
        return codes.contains(QLatin1String("1146")) || codes.contains(QLatin1String("1049"));
    }
    return e.text().contains(QLatin1String("no such table"));
}

// The database's identity as one look reads it: empty where it has none
// (the table missing), nothing where this look cannot tell (the file held
// elsewhere, a journal left by a crashed till that a read-only look cannot
// roll back). A lost server or a file gone is raised.
std::optional<QString> identityOf(DbConnection& db)
{
    QString id;
    try {
        if (db.isOdbc()) {
            // Not a look that only peeks: a connection lost is made again.
            const auto rs = db.OpenRecordset(kServerIdentity);
            if (!rs->Eof())
                id = rs->Fields(0).toString() + QLatin1Char('/') + rs->Fields(1).toString();
        } else {
            const std::optional<QVector<QVariant>> row = db.PeekRow(kFileIdentity);
            if (!row)
                return std::nullopt;
            id = row->value(0).toString();
        }
    } catch (const DbError& e) {
        if (e.connectionLost() || !e.missingPath().isEmpty())
            throw;
        if (!tableMissing(e))
            return std::nullopt;
    }
    return id;
}

// Lives on the watcher's thread with its connection.
class Looker : public QObject {
    Q_OBJECT
public:
    Looker(std::shared_ptr<TillWatcher::Shared> shared, QString text, bool odbc, std::optional<QString> identity)
        : m_shared(std::move(shared)), m_text(std::move(text)), m_odbc(odbc), m_identity(std::move(identity))
    {
    }

    void begin()
    {
        m_db = std::make_unique<DbConnection>();
        auto* timer = new QTimer(this);
        timer->setInterval(kTickMs);
        connect(timer, &QTimer::timeout, this, &Looker::tick);
        timer->start();
        tick();
    }

    void readCash()
    {
        bool summaries = false;
        {
            const std::lock_guard held(m_shared->mutex);
            summaries = m_shared->cashSummaries;
        }
        CashReading r;
        if (!m_shared->paused && open()) {
            try {
                m_db->setKeepsSummaries(summaries);
                r = ReadCashBalance(*m_db, m_cashStamp);
            } catch (const DbError& e) {
                failed(e);
            }
        }
        {
            const std::lock_guard held(m_shared->mutex);
            m_shared->cash = r;
            m_shared->cashDone = m_shared->cashAsked;
        }
        m_shared->cashRead.notify_all();
    }

signals:
    void cartDiffers(quint64 generation);
    void answeringChanged(bool answering);
    void gone();

private:
    void tick()
    {
        if (m_gone || m_shared->paused || !open())
            return;
        try {
            // On a file the engine's counters tell, without a statement or
            // a page read, whether anyone committed (or the file was put
            // aside) since the last look that went through; an unreadable
            // stamp, the file held elsewhere, skips this look. A server has
            // no such counter: each look reads.
            QByteArray stamp;
            if (!m_odbc) {
                stamp = m_db->changeStamp();
                if (stamp.isEmpty())
                    return;
            }
            const bool changed = m_odbc || stamp != m_seen;
            if (changed && !sameDatabase())
                return;
            lookAtCart(changed);
            m_seen = stamp;
            setAnswering(true);
        } catch (const DbError& e) {
            failed(e);
        }
    }

    bool open()
    {
        if (m_db->isOpen())
            return true;
        try {
            if (m_odbc)
                m_db->OpenOdbc(m_text, std::min(kServerTimeoutS, DbConnection::serverTimeout()));
            else
                m_db->Open(m_text, true);
            return true;
        } catch (const DbError& e) {
            // A file gone is told by its path; a server that cannot be
            // reached is not answering.
            if (m_odbc)
                setAnswering(false);
            else if (!e.missingPath().isEmpty())
                missing();
            return false;
        }
    }

    // False when this look cannot tell (the file held elsewhere, the
    // identity missing for a moment) or the database is another now.
    bool sameDatabase()
    {
        // The table not there (a restore between its steps, a database
        // dropped) reads as empty: counted as missing below.
        const std::optional<QString> read = identityOf(*m_db);
        if (!read)
            return false;
        const QString& id = *read;
        if (!m_identity) {
            // A database without the stamp (no right to make it) cannot
            // tell a restore: it is not watched for one.
            m_identity = id;
            return true;
        }
        if (m_identity->isEmpty())
            return true;
        if (id == *m_identity) {
            m_missing = 0;
            return true;
        }
        if (id.isEmpty())
            missing();
        else
            tellGone();
        return false;
    }

    // A restore puts the copy in place before it stamps it anew, and a file
    // put back at once is taken up again: what is missing is believed at
    // the second look.
    void missing()
    {
        if (++m_missing >= 2)
            tellGone();
    }

    // The cart is read when the database changed since the last look, and
    // once for a cart the window shows anew: it read its lines at a moment
    // this thread's stamp may already have passed.
    void lookAtCart(bool changed)
    {
        std::function<bool(DbConnection&)> differs;
        quint64 generation = 0;
        {
            const std::lock_guard held(m_shared->mutex);
            differs = m_shared->cart;
            generation = m_shared->cartGeneration;
        }
        if (!differs || (!changed && generation == m_cartLooked && !m_cartDiffered))
            return;
        m_cartDiffered = differs(*m_db);
        if (m_cartDiffered) {
            // Told again at the next look until the window shows it anew.
            emit cartDiffers(generation);
            return;
        }
        m_cartLooked = generation;
    }

    void failed(const DbError& e)
    {
        if (!e.missingPath().isEmpty())
            missing();
        else if (e.connectionLost())
            setAnswering(false);
    }

    void setAnswering(bool answering)
    {
        if (m_shared->answering.exchange(answering) != answering)
            emit answeringChanged(answering);
    }

    void tellGone()
    {
        if (m_gone)
            return;
        m_gone = true;
        platform::Log(QStringLiteral("Database diganti atau dihapus di komputer lain: %1")
                          .arg(m_odbc ? QStringLiteral("server") : m_text));
        emit gone();
    }

    std::shared_ptr<TillWatcher::Shared> m_shared;
    const QString m_text;
    const bool m_odbc;
    std::unique_ptr<DbConnection> m_db;
    // The file's stamp at the last look that went through.
    QByteArray m_seen;
    QByteArray m_cashStamp;
    quint64 m_cartLooked = 0;
    bool m_cartDiffered = false;
    // The database's identity at the login, or at the first look that could
    // tell it.
    std::optional<QString> m_identity;
    int m_missing = 0;
    bool m_gone = false;
};

} // namespace

TillWatcher::TillWatcher(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {}

TillWatcher::~TillWatcher()
{
    stop();
}

void TillWatcher::start(DbConnection& db)
{
    if (m_thread || !db.isOpen())
        return;
    m_db = &db;
    // The identity the session logged in to, taken before the thread runs: a
    // restore elsewhere in the moment before its first look is not taken
    // for the database itself.
    std::optional<QString> identity;
    try {
        identity = identityOf(db);
    } catch (const DbError&) {
    }
    auto* looker = new Looker(m_shared, db.path(), db.isOdbc(), identity);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("till watcher"));
    looker->moveToThread(m_thread);
    m_looker = looker;
    connect(m_thread, &QThread::started, looker, &Looker::begin);
    connect(m_thread, &QThread::finished, looker, &QObject::deleteLater);
    connect(looker, &Looker::cartDiffers, this, &TillWatcher::cartSeen);
    connect(looker, &Looker::answeringChanged, this, &TillWatcher::answeringChanged);
    connect(looker, &Looker::gone, this, &TillWatcher::goneSeen);
    m_thread->start(QThread::LowPriority);
}

void TillWatcher::stop()
{
    if (!m_thread)
        return;
    m_looker->disconnect(this);
    m_thread->quit();
    // A look held by a stalled server ends at its time limit; the window
    // does not wait for it, the thread goes when it is done.
    if (m_thread->wait(200))
        delete m_thread;
    else
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread = nullptr;
    m_looker = nullptr;
}

void TillWatcher::watchCart(std::function<bool(DbConnection&)> differs)
{
    const std::lock_guard held(m_shared->mutex);
    m_shared->cart = std::move(differs);
    ++m_shared->cartGeneration;
}

CashReading TillWatcher::readCash(bool summaries, int waitMs)
{
    if (!m_looker || m_shared->paused)
        return {};
    // A file never holds the window: the stamp is read without waiting on
    // another workstation's lock, and the one row only after a commit. No
    // thread needs waking for it. The window's own write in progress is not
    // a figure yet.
    if (!m_db->isOdbc())
        return m_db->inTransaction() ? CashReading() : ReadCashBalance(*m_db, m_cashStamp);
    std::unique_lock held(m_shared->mutex);
    if (m_shared->cashDone != m_shared->cashAsked)
        return {};
    const quint64 asked = ++m_shared->cashAsked;
    m_shared->cashSummaries = summaries;
    QMetaObject::invokeMethod(static_cast<Looker*>(m_looker), &Looker::readCash, Qt::QueuedConnection);
    // A server that did not answer the last look is asked, not waited for:
    // its answer shows at a later tick.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_shared->answering ? waitMs : 0);
    if (!m_shared->cashRead.wait_until(held, deadline, [&] { return m_shared->cashDone >= asked; }))
        return {};
    return m_shared->cash;
}

bool TillWatcher::answering() const
{
    return m_shared->answering;
}

void TillWatcher::pause(bool paused)
{
    m_shared->paused = paused;
}

void TillWatcher::cartSeen(quint64 generation)
{
    {
        const std::lock_guard held(m_shared->mutex);
        if (generation != m_shared->cartGeneration)
            return; // shown anew since
    }
    // The window's own write in progress is announced by itself.
    if (m_shared->paused || (m_db && m_db->inTransaction()))
        return;
    emit cartDiffers();
}

void TillWatcher::goneSeen()
{
    if (!m_shared->paused)
        emit databaseGone();
}

#include "tillwatcher.moc"
