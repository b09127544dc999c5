// The session's write door, with no window.
#include "core/model/shopsession.h"
#include "data/keptdata.h"
#include "support/cutproxy.h"
#include "support/mariadb.h"
#include "support/testserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

class TestDoor : public QObject {
    Q_OBJECT
private slots:
    // The line to the server is cut while the server holds the COMMIT: the
    // answer given is what the database holds once the server is done.
    void lostCommitTellsWhatTheServerHolds()
    {
        if (!OnServer())
            QSKIP("a lost answer needs a server");
        MariaDbSettings settings;
        settings.binaryLog = true;
        MariaDbServer server(settings);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        server.admin().Execute(QStringLiteral("create database door"));
        QTemporaryDir dir;
        CutProxy proxy(server.socket(), dir.filePath(QStringLiteral("p")));
        platform::DbConnection db;
        db.OpenOdbc(server.connectionText(QStringLiteral("door")).replace(server.socket(), dir.filePath("p")));
        db.Execute(QStringLiteral("create table t (v int)"));
        QVERIFY(platform::EnsureWriteTokens(db));
        ShopSession s(db, QStringLiteral("Admin"));
        QSignalSpy journal(&s, &ShopSession::journalChanged);
        server.admin().Execute(QStringLiteral("set global binlog_commit_wait_count=100"));
        server.admin().Execute(QStringLiteral("set global binlog_commit_wait_usec=3000000"));
        const auto write = [&] {
            s.write(WriteKind{NewsJournal, QStringLiteral("one")},
                    [](platform::DbConnection& c) { c.Execute(QStringLiteral("insert into t values (1)")); });
        };
        std::thread cutter([&] {
            QThread::msleep(1000);
            proxy.cut();
        });
        bool saved = true;
        try {
            write();
        } catch (const platform::DbError& e) {
            saved = false;
            QVERIFY2(e.message() != ShopSession::CheckingText(), "left unsettled");
        }
        cutter.join();
        server.admin().Execute(QStringLiteral("set global binlog_commit_wait_usec=0"));
        QThread::msleep(3500);
        QCOMPARE(server.admin().GetValue(QStringLiteral("select count(*) from door.t")).toInt(), saved ? 1 : 0);
        QCOMPARE(journal.count(), saved ? 1 : 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return OnBothEngines([&] {
        TestDoor t;
        return QTest::qExec(&t, argc, argv);
    });
}

#include "tst_door.moc"
