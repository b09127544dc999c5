#include "core/model/shopsession.h"

#include "data/owntext.h"
#include "data/sqltext.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace {

// How long one try waits for the server to end the session a write that
// lost its answer ran in; the next try comes a second later.
constexpr int kSettleWaitMs = 8000;
constexpr int kRetryMs = 1000;
// A server answers the settle's few questions in far less.
constexpr int kSettleTimeoutS = 5;
// Tokens older than this are of no write anyone still asks about.
constexpr qint64 kTokenKeepSeconds = 2 * 24 * 3600;

// Settles writes whose COMMIT got no answer, on a thread and a connection of
// its own: a server slow to end the old session, or not answering at all,
// costs the window nothing.
class Settler : public QObject {
    Q_OBJECT
public:
    explicit Settler(QString text) : m_text(std::move(text)), m_retry(this)
    {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMs);
        connect(&m_retry, &QTimer::timeout, this, &Settler::run);
    }

    void add(const QString& token, qint64 session)
    {
        m_jobs.push_back({token, session});
        run();
    }

    void run()
    {
        // Made on this thread, where it is used.
        if (!m_db)
            m_db = std::make_unique<platform::DbConnection>();
        m_retry.stop();
        for (std::size_t i = 0; i < m_jobs.size();) {
            if (m_stopping)
                return;
            const std::optional<bool> saved = settle(m_jobs[i]);
            if (!saved) {
                ++i;
                continue;
            }
            const QString token = m_jobs[i].token;
            m_jobs.erase(m_jobs.begin() + qsizetype(i));
            emit settled(token, *saved);
        }
        if (!m_jobs.empty())
            m_retry.start();
    }

    std::atomic<bool> m_stopping{false};

signals:
    void settled(const QString& token, bool saved);

private:
    struct Job {
        QString token;
        qint64 session = 0;
    };

    // Whether the write left behind is over at the server, and then
    // whether its token is stored; nothing while that cannot be told yet.
    std::optional<bool> settle(const Job& job)
    {
        try {
            if (!m_db->isOpen())
                m_db->OpenOdbc(m_text, std::min(kSettleTimeoutS, platform::DbConnection::serverTimeout()));
            if (job.session > 0) {
                // A session the server still runs may yet commit: the token
                // is asked for only once it is gone. Its line is dead to this
                // till, so it is ended rather than waited for.
                const QString id = QString::number(job.session);
                QElapsedTimer waited;
                waited.start();
                bool killed = false;
                while (
                    m_db->GetValue(QStringLiteral("select count(*) from information_schema.processlist where id=") + id)
                        .toLongLong() > 0) {
                    if (!killed) {
                        killed = true;
                        try {
                            m_db->Execute(QStringLiteral("kill ") + id);
                        } catch (const platform::DbError&) {
                            // Gone meanwhile, or not ours to end: waited for.
                        }
                        continue;
                    }
                    if (m_stopping || waited.elapsed() >= kSettleWaitMs)
                        return std::nullopt;
                    QThread::msleep(50);
                }
            }
            return m_db->GetValue(QStringLiteral("select count(*) from writetoken where token=") +
                                  platform::Quote(job.token))
                       .toLongLong() > 0;
        } catch (const platform::DbError& e) {
            // The server does not answer yet: the next try opens anew.
            if (e.connectionLost() && m_db->isOpen())
                m_db->Close();
            return std::nullopt;
        }
    }

    const QString m_text;
    std::unique_ptr<platform::DbConnection> m_db;
    std::vector<Job> m_jobs;
    QTimer m_retry;
};

QString lostWords()
{
    return platform::OwnText("cWriteLost",
                             QStringLiteral("Koneksi ke server database terputus saat perubahan ini disimpan."));
}

QString notSavedText()
{
    return lostWords() + QLatin1Char('\n') +
           platform::OwnText("cWriteLostNotSaved",
                             QStringLiteral("Perubahan ini tidak tersimpan; silakan simpan lagi."));
}

QString savedLateText()
{
    return platform::OwnText("cWriteLostSaved",
                             QStringLiteral("Perubahan yang disimpan saat koneksi ke server database terputus "
                                            "ternyata tersimpan."));
}

QString alreadySavedText()
{
    return platform::OwnText("cWriteAlreadySaved",
                             QStringLiteral("Perubahan ini sudah tersimpan (saat koneksi ke server database "
                                            "terputus); tidak disimpan untuk kedua kalinya."));
}

} // namespace

ShopSession::ShopSession(platform::DbConnection& db, const QString& user) : m_db(db), m_user(user)
{
    connect(&m_watcher, &TillWatcher::cartDiffers, this, &ShopSession::cartChanged);
    connect(&m_watcher, &TillWatcher::answeringChanged, this, &ShopSession::serverAnswering);
}

void ShopSession::serverAnswering(bool answering)
{
    m_db.setServerSilent(!answering);
}

ShopSession::~ShopSession()
{
    // The connection outlives the session and its watcher.
    m_db.setServerSilent(false);
    if (!m_settleThread)
        return;
    auto* settler = static_cast<Settler*>(m_settler);
    settler->disconnect(this);
    settler->m_stopping = true;
    m_settleThread->quit();
    // A try held by a stalled server ends at its time limit; the window
    // does not wait for it, the thread goes when it is done.
    if (m_settleThread->wait(200))
        delete m_settleThread;
    else
        connect(m_settleThread, &QThread::finished, m_settleThread, &QObject::deleteLater);
}

QString ShopSession::CheckingText()
{
    return lostWords() + QLatin1Char('\n') +
           platform::OwnText("cWriteChecking",
                             QStringLiteral("Apakah perubahan ini tersimpan sedang diperiksa dan akan diberitahukan; "
                                            "sampai saat itu perubahan ini tidak dapat disimpan lagi."));
}

QString ShopSession::LeftUncheckedText()
{
    return platform::OwnText("cWriteLeftUnchecked",
                             QStringLiteral("Perubahan yang disimpan saat koneksi ke server database terputus masih "
                                            "diperiksa; apakah tersimpan belum diketahui. Periksa Jurnal dan "
                                            "keranjang belanja setelah login lagi sebelum memasukkannya lagi."));
}

void ShopSession::announce(unsigned news)
{
    emitNews(news);
}

void ShopSession::emitNews(unsigned news)
{
    if (news & NewsCart)
        emit cartChanged();
    if (news & NewsJournal)
        emit journalChanged();
    if (news & NewsStock)
        emit stockChanged();
    if (news & NewsCatalogue)
        emit catalogueChanged();
    if (news & NewsSettings)
        emit settingsChanged();
}

void ShopSession::enter(const WriteKind& kind)
{
    if (!kind.entry.isEmpty()) {
        // The same entry again while the first is being checked: what
        // became of the first is told first.
        for (const Unsettled& u : m_unsettled)
            if (u.entry == kind.entry)
                throw platform::DbError(CheckingText());
        if (m_booked.removeOne(kind.entry))
            throw platform::DbError(alreadySavedText());
    }
    m_db.Begin();
    m_depth = 1;
    m_committed = false;
    m_news = kind.news;
    m_refusedNews = kind.refused;
    m_told = NewsNone;
    m_writesBefore = m_db.writeStatementCount();
    m_entry = kind.entry;
    m_markBooked = kind.markBooked;
    m_session = m_db.serverSession();
    m_token = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void ShopSession::leave()
{
    m_depth = 0;
    if (!m_committed && m_db.inTransaction())
        m_db.Rollback();
    m_committed = false;
}

void ShopSession::finish()
{
    const unsigned news = m_news | m_told;
    if (m_db.transactionGivenUp()) {
        // Refused inside: nothing written.
        m_db.Rollback();
        m_depth = 0;
        m_committed = true;
        emitNews(m_refusedNews | m_told);
        return;
    }
    if (m_db.writeStatementCount() == m_writesBefore) {
        // Nothing to write after all (a value as it was, rows gone).
        m_db.Commit();
        m_depth = 0;
        m_committed = true;
        emitNews(m_refusedNews | m_told);
        return;
    }
    const bool tokens = m_db.keepsWriteTokens();
    if (tokens) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        m_db.Execute(QStringLiteral("insert into writetoken (token, made) values (") + platform::Quote(m_token) +
                     QStringLiteral(", ") + QString::number(now) + QLatin1Char(')'));
        if (++m_writes % 50 == 1)
            m_db.Execute(QStringLiteral("delete from writetoken where made < ") +
                         QString::number(now - kTokenKeepSeconds));
    }
    try {
        m_db.Commit();
    } catch (const platform::DbError& e) {
        m_depth = 0;
        m_committed = true;
        if (!tokens || !e.connectionLost() || e.sql().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
            throw;
        settleLater(Unsettled{m_token, m_entry, news, m_session, m_markBooked});
        throw platform::DbError(CheckingText(), QString(), QString(), e.text());
    }
    m_depth = 0;
    m_committed = true;
    emitNews(news);
}

void ShopSession::settleLater(const Unsettled& u)
{
    m_unsettled.push_back(u);
    if (!m_settleThread) {
        auto* settler = new Settler(m_db.path());
        m_settleThread = new QThread;
        m_settleThread->setObjectName(QStringLiteral("settle"));
        settler->moveToThread(m_settleThread);
        m_settler = settler;
        connect(m_settleThread, &QThread::finished, settler, &QObject::deleteLater);
        connect(settler, &Settler::settled, this, &ShopSession::settled);
        m_settleThread->start(QThread::LowPriority);
    }
    QMetaObject::invokeMethod(
        m_settler, [s = static_cast<Settler*>(m_settler), token = u.token, id = u.session] { s->add(token, id); },
        Qt::QueuedConnection);
}

void ShopSession::settleUnsettled()
{
    if (m_settler && !m_unsettled.empty())
        QMetaObject::invokeMethod(
            m_settler, [s = static_cast<Settler*>(m_settler)] { s->run(); }, Qt::QueuedConnection);
}

void ShopSession::settled(const QString& token, bool saved)
{
    const auto it =
        std::find_if(m_unsettled.begin(), m_unsettled.end(), [&](const Unsettled& u) { return u.token == token; });
    if (it == m_unsettled.end())
        return;
    const Unsettled u = *it;
    m_unsettled.erase(it);
    if (saved) {
        if (!u.entry.isEmpty() && u.markBooked)
            m_booked << u.entry;
        emitNews(u.news);
    } else if (u.news & NewsCart) {
        // The cart shown may have moved on meanwhile.
        emit cartChanged();
    }
    emit writeSettled(saved, saved ? savedLateText() : notSavedText());
}

bool ShopSession::waitSettled(int ms)
{
    if (m_unsettled.empty())
        return true;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const QMetaObject::Connection done = connect(this, &ShopSession::writeSettled, &loop, [&] {
        if (m_unsettled.empty())
            loop.quit();
    });
    loop.exec();
    disconnect(done);
    return m_unsettled.empty();
}

#include "shopsession.moc"
