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

// A session on a server of its own with a binary log, through a proxy.
struct CutServer {
    CutServer()
    {
        MariaDbSettings settings;
        settings.binaryLog = true;
        server = std::make_unique<MariaDbServer>(settings);
        QString error;
        if (!server->start(&error))
            throw std::runtime_error(error.toStdString());
        server->admin().Execute(QStringLiteral("create database door"));
        proxy = std::make_unique<CutProxy>(server->socket(), dir.filePath(QStringLiteral("p")));
        db.OpenOdbc(server->connectionText(QStringLiteral("door")).replace(server->socket(), dir.filePath("p")));
        db.Execute(QStringLiteral("create table t (v int)"));
        platform::EnsureWriteTokens(db);
        session = std::make_unique<ShopSession>(db, QStringLiteral("Admin"));
    }
    void write()
    {
        session->write(WriteKind{NewsJournal, QStringLiteral("one")},
                       [](platform::DbConnection& c) { c.Execute(QStringLiteral("insert into t values (1)")); });
    }
    int rows() { return server->admin().GetValue(QStringLiteral("select count(*) from door.t")).toInt(); }
    std::unique_ptr<MariaDbServer> server;
    QTemporaryDir dir;
    std::unique_ptr<CutProxy> proxy;
    platform::DbConnection db;
    std::unique_ptr<ShopSession> session;
};

class TestDoor : public QObject {
    Q_OBJECT
private slots:
    // The line to the server is cut while the server holds the COMMIT: the
    // answer given is what the database holds once the server is done.
    void lostCommitTellsWhatTheServerHolds()
    {
        if (!OnServer())
            QSKIP("a lost answer needs a server");
        CutServer c;
        QSignalSpy journal(c.session.get(), &ShopSession::journalChanged);
        c.server->admin().Execute(QStringLiteral("set global binlog_commit_wait_count=100"));
        c.server->admin().Execute(QStringLiteral("set global binlog_commit_wait_usec=3000000"));
        std::thread cutter([&] {
            QThread::msleep(1000);
            c.proxy->cut();
        });
        bool saved = true;
        try {
            c.write();
        } catch (const platform::DbError& e) {
            saved = false;
            QVERIFY2(e.message() != ShopSession::CheckingText(), "left unsettled");
        }
        cutter.join();
        c.server->admin().Execute(QStringLiteral("set global binlog_commit_wait_usec=0"));
        QThread::msleep(3500);
        QCOMPARE(c.rows(), saved ? 1 : 0);
        QCOMPARE(journal.count(), saved ? 1 : 0);
    }

    // While the server cannot be asked, the same entry is refused; once
    // found saved, it is told so and not booked a second time.
    void entryBeingCheckedIsNotBookedTwice()
    {
        if (!OnServer())
            QSKIP("a lost answer needs a server");
        CutServer c;
        QSignalSpy settled(c.session.get(), &ShopSession::writeSettled);
        c.server->admin().Execute(QStringLiteral("set global binlog_commit_wait_count=100"));
        c.server->admin().Execute(QStringLiteral("set global binlog_commit_wait_usec=1000000"));
        c.proxy->refuse(true);
        std::thread cutter([&] {
            QThread::msleep(300);
            c.proxy->cut();
        });
        QVERIFY_THROWS_EXCEPTION(platform::DbError, c.write());
        cutter.join();
        QThread::msleep(1500);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, c.write());
        QCOMPARE(c.session->unsettledCount(), 1);
        c.proxy->refuse(false);
        QCoreApplication::processEvents();
        c.session->settleUnsettled();
        QCOMPARE(settled.count(), 1);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, c.write());
        QCOMPARE(c.rows(), 1);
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
