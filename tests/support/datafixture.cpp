/*
 * Builds the program folder and databases of one test in a temporary directory, for whichever
 * engine the running pass uses. The constructor sets the default locale, a short busy timeout and
 * the export folder, then copies the generator's files into the directory; the destructor clears
 * the export folder again. newEntry and sampleEntry record each entry's file or server connection
 * text in m_databases, and database(), openEntry and openAsLogin read it from there, so an entry
 * has to be made before it is opened. Workstation holds a separate named Qt SQL connection and
 * rolls it back and removes it when destroyed.
 */
#include "support/datafixture.h"

#include "data/db.h"
#include "data/serverschema.h"
#include "data/spreadsheet.h"
#include "data/summaries.h"
#include "support/testserver.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

const QString DataFixture::kSample = QStringLiteral("Velmont Cafe & Resto");

QString distFile(const QString& name)
{
    return QDir(QStringLiteral(ORV_DIST_DIR)).filePath(name);
}

QString dataFile(const QString& name)
{
    return QDir(QStringLiteral(ORV_DATA_DIR)).filePath(name);
}

// Opens the same way db was opened, ODBC or file, on the same path or connection text.
void OpenAnother(platform::DbConnection& other, const platform::DbConnection& db)
{
    if (db.isOdbc())
        other.OpenOdbc(db.path());
    else
        other.Open(db.path());
}

DataFixture::DataFixture(const QStringList& files)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A refusal under another workstation's lock comes after this wait; the
    // tests that hold locks need not spend five seconds on each.
    platform::DbConnection::setBusyTimeout(300);
    // Exports go with the test's folder instead of piling up in the
    // system's.
    platform::SetExportFolder(dir.path());
    // The generator's files, never the program folder's: `make run` sells
    // and logs in there, and a test must start from the sample as made.
    const QDir made(QStringLiteral(ORV_DATA_DIR));
    // A file that fails to copy is not reported.
    const QStringList names = files.isEmpty() ? made.entryList(QDir::Files) : files;
    for (const QString& n : names)
        QFile::copy(made.filePath(n), dir.filePath(n));
}

DataFixture::~DataFixture()
{
    platform::SetExportFolder(QString());
}

namespace {

bool writeMarker(const QString& file, const QString& text)
{
    QFile f(file);
    // True only when the file opened and every UTF-8 byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

QString DataFixture::newEntry(const QString& name)
{
    QString entry = name;
    // On a server the marker file holds the connection text, and the login list shows the name
    // with a " (MySQL-ODBC)" suffix. On files the template is copied as <name>.cdb. qFatal ends
    // the run when either step fails.
    if (OnServer()) {
        const QString text = NewServerDatabase();
        if (!writeMarker(path(name + QStringLiteral(".mdbc")), text))
            qFatal("no marker for %s", qPrintable(name));
        entry = name + QStringLiteral(" (MySQL-ODBC)");
        m_databases.insert(name, text);
    } else {
        const QString file = path(name + QStringLiteral(".cdb"));
        if (!QFile::copy(dataFile(QStringLiteral("Empty.tdb")), file))
            qFatal("no copy of the template for %s", qPrintable(name));
        m_databases.insert(name, file);
    }
    entriesChanged();
    return entry;
}

void DataFixture::openEntry(platform::DbConnection& db, const QString& name)
{
    if (OnServer()) {
        db.OpenOdbc(database(name));
        // The server database starts empty, so it gets the template's tables here, before any
        // login.
        platform::PrepareServerDatabase(db);
    } else {
        db.Open(database(name));
    }
}

void DataFixture::openAsLogin(platform::DbConnection& db, const QString& name)
{
    openEntry(db, name);
    platform::EnsureSummaries(db);
}

platform::DbConnection& DataFixture::openAsLogin(const QString& name)
{
    // Replaces, and so closes, any connection an earlier call left.
    m_db = std::make_unique<platform::DbConnection>();
    openAsLogin(*m_db, name);
    return *m_db;
}

QString DataFixture::sampleEntry()
{
    // On files it only records the path <kSample>.cdb in the folder. It neither copies nor calls
    // entriesChanged.
    if (!OnServer()) {
        m_databases.insert(kSample, path(kSample + QStringLiteral(".cdb")));
        return kSample;
    }
    const QString text = NewServerSampleDatabase();
    if (!writeMarker(path(kSample + QStringLiteral(".mdbc")), text))
        qFatal("no marker for the sample");
    m_databases.insert(kSample, text);
    entriesChanged();
    return kSample + QStringLiteral(" (MySQL-ODBC)");
}

void DataFixture::openTemplate(platform::DbConnection& db)
{
    if (OnServer())
        db.OpenOdbc(NewServerTemplateDatabase());
    else
        db.Open(path(QStringLiteral("Empty.tdb")));
}

QString DataFixture::dbKind()
{
    return OnServer() ? QStringLiteral("MySQL") : QStringLiteral("Access");
}

Workstation::Workstation(const QString& file)
    : m_name(QStringLiteral("ws-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // Connection text containing DRIVER= selects QODBC; anything else is taken as an SQLite file.
    const bool server = file.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive);
    QSqlDatabase db = QSqlDatabase::addDatabase(server ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    db.open();
}

Workstation::~Workstation()
{
    {
        // false: the handle is fetched without opening it. The rollback ends any lock the
        // workstation still holds. The inner scope drops the handle before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        QSqlQuery(db).exec(QStringLiteral("rollback"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Workstation::exec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    return q.exec(sql);
}

QVariant Workstation::value(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    // Invalid both when the query fails and when it returns no row.
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}
