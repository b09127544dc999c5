#include "core/model/shopsession.h"

#include "data/owntext.h"
#include "data/sqltext.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>

namespace {

// How long a write that lost its answer waits, there and then, for the
// server to end the session it ran in; later tries wait no longer.
constexpr int kSettleWaitMs = 8000;
// Tokens older than this are of no write anyone still asks about.
constexpr qint64 kTokenKeepSeconds = 2 * 24 * 3600;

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
    m_settleTimer.setInterval(1000);
    connect(&m_settleTimer, &QTimer::timeout, this, &ShopSession::settleUnsettled);
    connect(&m_watcher, &TillWatcher::cartDiffers, this, &ShopSession::cartChanged);
}

ShopSession::~ShopSession() = default;

QString ShopSession::CheckingText()
{
    return lostWords() + QLatin1Char('\n') +
           platform::OwnText("cWriteChecking",
                             QStringLiteral("Apakah perubahan ini tersimpan sedang diperiksa dan akan diberitahukan; "
                                            "sampai saat itu perubahan ini tidak dapat disimpan lagi."));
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
        // The same entry again: what became of the first is told first.
        for (auto it = m_unsettled.begin(); it != m_unsettled.end(); ++it) {
            if (it->entry != kind.entry)
                continue;
            const std::optional<bool> saved = settle(*it, 0);
            if (!saved)
                throw platform::DbError(CheckingText());
            const unsigned news = it->news;
            m_unsettled.erase(it);
            if (*saved) {
                emitNews(news);
                throw platform::DbError(alreadySavedText());
            }
            break;
        }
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
        Unsettled u{m_token, m_entry, news, m_session};
        const std::optional<bool> saved = settle(u, kSettleWaitMs);
        if (!saved) {
            m_unsettled.push_back(u);
            m_settleTimer.start();
            throw platform::DbError(CheckingText(), QString(), QString(), e.text());
        }
        if (!*saved)
            throw platform::DbError(notSavedText(), QString(), QString(), e.text());
    }
    m_depth = 0;
    m_committed = true;
    emitNews(news);
}

std::optional<bool> ShopSession::settle(Unsettled& u, int waitMs)
{
    if (m_db.inTransaction())
        return std::nullopt;
    try {
        if (m_db.isOdbc() && u.session > 0) {
            // A session the server still runs may yet commit: the token is
            // asked for only once it is gone. Its line is dead to this till,
            // so it is ended rather than waited for.
            const QString id = QString::number(u.session);
            QElapsedTimer waited;
            waited.start();
            bool killed = false;
            while (m_db.GetValue(QStringLiteral("select count(*) from information_schema.processlist where id=") + id)
                       .toLongLong() > 0) {
                if (!killed) {
                    killed = true;
                    try {
                        m_db.Execute(QStringLiteral("kill ") + id);
                    } catch (const platform::DbError&) {
                        // Gone meanwhile, or not ours to end: waited for.
                    }
                    continue;
                }
                if (waited.elapsed() >= waitMs)
                    return std::nullopt;
                QThread::msleep(50);
            }
        }
        return m_db.GetValue(QStringLiteral("select count(*) from writetoken where token=") + platform::Quote(u.token))
                   .toLongLong() > 0;
    } catch (const platform::DbError&) {
        // The server does not answer yet.
        return std::nullopt;
    }
}

void ShopSession::settleUnsettled()
{
    for (std::size_t i = 0; i < m_unsettled.size();) {
        const std::optional<bool> saved = settle(m_unsettled[i], 0);
        if (!saved) {
            ++i;
            continue;
        }
        const Unsettled u = m_unsettled[i];
        m_unsettled.erase(m_unsettled.begin() + qsizetype(i));
        if (*saved) {
            if (!u.entry.isEmpty())
                m_booked << u.entry;
            emitNews(u.news);
        } else if (u.news & NewsCart) {
            // The cart shown may have moved on meanwhile.
            emit cartChanged();
        }
        emit writeSettled(*saved, *saved ? savedLateText() : notSavedText());
    }
    if (m_unsettled.empty())
        m_settleTimer.stop();
}
