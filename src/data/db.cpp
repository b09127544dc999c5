// The connection's life: a database file or a server opened (a trial
// connection first, so that a refused one leaves the open database as it
// was), closed, and taken up again when the file is put back or the server
// is back.
#include "data/db.h"

#include "data/enginecodes.h"
#include "data/failure.h"
#include "data/owntext.h"
#include "data/sqltranslate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace platform {

namespace {
std::atomic<quint64> g_openSerial{0};
int g_busyTimeoutMs = 5000;
// Longer than any statement of a working server takes, a report over years
// of a busy shop included; a COMMIT the server holds back for its log
// still gets its answer.
int g_serverTimeoutS = 15;
const char* const kTimeoutKeys[] = {"READ_TIMEOUT", "WRITE_TIMEOUT", "CONN_TIMEOUT"};
} // namespace

int DbCore::busyTimeout()
{
    return g_busyTimeoutMs;
}

void DbCore::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

int DbCore::serverTimeout()
{
    return g_serverTimeoutS;
}

void DbCore::setServerTimeout(int seconds)
{
    g_serverTimeoutS = seconds;
}

QString DbCore::withServerTimeouts(const QString& connectionText, int seconds, bool keepOwn)
{
    // The text's own pairs, split at the semicolons outside braces (a
    // password in braces may hold one).
    QStringList pairs;
    QString pair;
    int depth = 0;
    for (const QChar c : connectionText) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && depth > 0)
            --depth;
        if (c == QLatin1Char(';') && depth == 0) {
            pairs << pair;
            pair.clear();
        } else {
            pair += c;
        }
    }
    pairs << pair;
    // A DSN's name alone stays first: Qt's driver puts "DSN=" before it.
    bool own = false;
    QStringList kept;
    for (const QString& p : std::as_const(pairs)) {
        const QString key = p.section(QLatin1Char('='), 0, 0).trimmed();
        const bool timeout = std::any_of(std::begin(kTimeoutKeys), std::end(kTimeoutKeys), [&](const char* k) {
            return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
        });
        own = own || timeout;
        if (!timeout && !p.trimmed().isEmpty())
            kept << p;
    }
    if (own && keepOwn)
        return connectionText;
    for (const char* k : kTimeoutKeys)
        kept << QLatin1String(k) + QLatin1Char('=') + QString::number(seconds);
    return kept.join(QLatin1Char(';'));
}

DbCore::DbCore() : m_name(QStringLiteral("orv-") + QUuid::createUuid().toString(QUuid::Id128)) {}

DbCore::~DbCore() = default;

DbConnection::~DbConnection()
{
    Close();
}

void DbConnection::Close()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_path.clear();
    m_odbc = false;
    m_txDepth = 0;
    m_txFailed = false;
    m_summaries = false;
    m_writeTokens = false;
    m_serverSession = 0;
    m_rowKeys = false;
    m_nameStamp = false;
    m_waitingNoLonger = false;
    m_lost = false;
    m_serverSilent = false;
    m_serverLimitS = 0;
}

bool DbCore::isOpen() const
{
    // A server entry whose connection is lost stays open: its next statement
    // connects again.
    return QSqlDatabase::contains(m_name) && (m_lost || QSqlDatabase::database(m_name, false).isOpen());
}

namespace {
// A writer that stopped in the middle of a transaction (killed, a power
// cut) leaves its journal beside the file, and the file half written until
// a read-write connection puts the old pages back. A read-only connection
// cannot, and answers every read with a read-only refusal: a look at the
// file opens it once read-write, which does what any other workstation's
// next read would do. Returns the engine's refusal when it could not (the
// file or its folder cannot be written), with its extended code.
bool rollBackJournal(const QString& path, QString* failure, QString* code)
{
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_timeout(h, DbConnection::busyTimeout());
        rc = sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        *failure = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
        *code = QString::number(h ? sqlite3_extended_errcode(h) : rc);
    }
    sqlite3_close(h);
    return rc == SQLITE_OK;
}

// A trial connection that was refused goes without a trace.
void dropTrial(QSqlDatabase& db, const QString& trial)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(trial);
}
} // namespace

void DbConnection::adoptTrial(const QString& trial, const QString& refusal, const QString& path, bool odbc,
                              bool readOnly)
{
    Close();
    {
        QSqlDatabase db = QSqlDatabase::database(trial, false);
        QSqlDatabase::cloneDatabase(db, m_name);
    }
    QSqlDatabase::removeDatabase(trial);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open())
        throw DbError(refusal, QString(), db.lastError().nativeErrorCode(), db.lastError().text());
    m_path = path;
    m_odbc = odbc;
    m_readOnly = readOnly;
    m_openSerial = ++g_openSerial;
    m_nameStamp = false;
}

void DbConnection::Open(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError::missingFile(path);
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(
                OwnText("cDbFileUnreadable", QStringLiteral("Berkas database tidak dapat dibuka: %1")).arg(path));
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            throw DbError(OwnText("cNotADatabase", QStringLiteral("Berkas ini bukan database: %1")).arg(path));
    }
    // A trial connection first, so that a refused file leaves the database
    // that was open before untouched.
    const QString trial = m_name + QStringLiteral("-next");
    for (bool rolledBack = false;; rolledBack = true) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), trial);
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()) +
                             (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        QString failure, code;
        if (!db.open()) {
            failure = db.lastError().text();
            code = db.lastError().nativeErrorCode();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
                failure = q.lastError().text();
                code = q.lastError().nativeErrorCode();
            }
        }
        if (failure.isEmpty())
            break;
        dropTrial(db, trial);
        // SQLite's read-only refusal (8, 776 for a journal it may not roll
        // back) with a journal beside the file.
        if (readOnly && !rolledBack && (code.toInt() & 0xff) == SQLITE_READONLY &&
            QFileInfo::exists(info.absoluteFilePath() + QStringLiteral("-journal"))) {
            if (rollBackJournal(info.absoluteFilePath(), &failure, &code))
                continue;
            // Told as what it is: a journal that cannot be rolled back from
            // here, unless another workstation held the file meanwhile.
            if (!busyCode(code))
                code = QString::number(SQLITE_READONLY_ROLLBACK);
        }
        throw DbError(
            OwnText("cDbNotOpenable", QStringLiteral("Berkas ini bukan database yang dapat dibuka: %1")).arg(path),
            QString(), code, failure);
    }
    adoptTrial(trial, OwnText("cDbCannotOpen", QStringLiteral("Database tidak dapat dibuka: %1")).arg(path),
               info.absoluteFilePath(), false, readOnly);
    if (auto* h = static_cast<sqlite3*>(sqliteHandle())) {
        AddJoinFunction(h);
        // A whole catalogue's list or a sale's refill of the names reads the
        // same pages again and again: with SQLite's 2 MB a hundred thousand
        // contacts come back from the system each time. The cache grows only
        // as pages are read.
        sqlite3_exec(h, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    }
}

void DbConnection::OpenOdbc(const QString& connectionText, int timeoutSeconds)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw DbError(OwnText("cNoOdbcDriver", QStringLiteral("Driver ODBC tidak terpasang")));
    const QString trial = m_name + QStringLiteral("-next");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), trial);
        // The limits go to the driver only: the entry's text stays the
        // database's name for whatever is kept by it.
        db.setDatabaseName(withServerTimeouts(connectionText, timeoutSeconds > 0 ? timeoutSeconds : serverTimeout(),
                                              timeoutSeconds <= 0));
        if (!db.open()) {
            const QSqlError refused = db.lastError();
            dropTrial(db, trial);
            throw DbError(OwnText("cOdbcFailed", QStringLiteral("Koneksi ODBC gagal")), QString(),
                          refused.nativeErrorCode(), refused.text());
        }
        // The program names its tables in more than one spelling; a server
        // that tells them apart by case would see missing tables.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select @@lower_case_table_names")) && q.next() && q.value(0).toInt() == 0) {
            q = QSqlQuery();
            dropTrial(db, trial);
            throw DbError(OwnText("cServerCaseSensitive",
                                  QStringLiteral("Server database membedakan huruf besar/kecil pada nama tabel; "
                                                 "setel lower_case_table_names=1 pada server")));
        }
        q = QSqlQuery();
        db.close();
    }
    adoptTrial(trial, OwnText("cOdbcFailed", QStringLiteral("Koneksi ODBC gagal")), connectionText, true, false);
    m_serverLimitS = timeoutSeconds > 0 ? timeoutSeconds : serverTimeout();
    try {
        setUpSession();
    } catch (...) {
        Close();
        throw;
    }
}

void DbCore::setUpSession()
{
    // The session reads the program's SQL as the shared file does: '||'
    // joins text, a backslash is an ordinary character inside a literal,
    // and a grouped query may name columns it does not group by. The
    // character set is the driver's to choose (its Unicode calls carry any
    // text; the MariaDB driver refuses SET NAMES).
    self().Execute(
        QStringLiteral("SET SESSION sql_mode='PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'"));
    m_serverSession = self().GetValue(QStringLiteral("select connection_id()")).toLongLong();
}

void DbCore::followServer(const QString& sql)
{
    if (!m_odbc || !m_lost || m_txDepth > 0)
        return;
    // A read for display only never connects: a server far away and down
    // could hold the window for the whole connect timeout every second.
    if (m_peeking)
        throw DbError::lostConnection(m_lostText, sql, m_lostCode);
    reconnect(sql);
}

void DbCore::reconnect(const QString& sql)
{
    if (m_reconnectTried)
        throw DbError::lostConnection(m_lostText, sql, m_lostCode);
    spendReconnect();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    db.close();
    if (!db.open()) {
        const QSqlError refused = db.lastError();
        m_lostText = refused.text();
        m_lostCode = refused.nativeErrorCode();
        throw DbError::lostConnection(m_lostText, sql, m_lostCode);
    }
    m_lost = false;
    m_openSerial = ++g_openSerial;
    Log(QStringLiteral("Koneksi ke server database tersambung lagi"));
    setUpSession();
}

void DbCore::spendReconnect()
{
    if (m_reconnectTried || !QCoreApplication::instance())
        return;
    m_reconnectTried = true;
    if (!m_eventGuard)
        m_eventGuard = std::make_unique<QObject>();
    QTimer::singleShot(0, m_eventGuard.get(), [this] { m_reconnectTried = false; });
}

void DbCore::lostAfterWaiting(qint64 waitedMs)
{
    // A restarted server or a cut line fails at once; only a wait of about
    // the limit tells a server that does not answer.
    if (m_odbc && m_lost && m_serverLimitS > 0 && waitedMs >= m_serverLimitS * 500)
        spendReconnect();
}

void DbCore::followFile(const QString& sql)
{
    if (m_txDepth > 0)
        return;
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (!h)
        return;
    // The engine's own test: the file it holds open is no longer the one at
    // its path. Writing on would go into a deleted file, and the engine
    // refuses that for as long as this connection lives.
    int moved = 0;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return;
    const QString path = m_path;
    if (!QFileInfo(path).isFile())
        throw DbError::missingFile(path, sql);
    self().Open(path, m_readOnly);
}

void DbCore::ensureOpen(const QString& sql) const
{
    if (!isOpen())
        throw DbError(OwnText("cNoDatabaseOpen", QStringLiteral("Belum ada database yang terbuka")), sql);
}

void* DbCore::sqliteHandle() const
{
    if (m_odbc || !QSqlDatabase::contains(m_name))
        return nullptr;
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

} // namespace platform
