// The session's write door, with no window.
#include "core/model/shopsession.h"
#include "data/keptdata.h"
#include "support/cutproxy.h"
#include "support/mariadb.h"
#include "support/testserver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <thread>

class TestDoor : public QObject {
    Q_OBJECT
private slots:
    // The line to the server is cut while the server holds the COMMIT: the
    // answer given is what the database holds once the server is done.
    // While the server cannot be asked, the same entry is refused; once
    // found saved, it is told so and not booked a second time.
    void lostCommitTellsWhatTheServerHolds()
    {
        if (!OnServer())
            QSKIP("a lost answer needs a server");
        MariaDbServer server(MariaDbSettings{false, QString(), QStringLiteral("32M"), true});
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        platform::DbConnection& admin = server.admin();
        admin.Execute(QStringLiteral("create database door"));
        QTemporaryDir dir;
        CutProxy proxy(server.socket(), dir.filePath(QStringLiteral("p")));
        platform::DbConnection db;
        db.OpenOdbc(server.connectionText(QStringLiteral("door")).replace(server.socket(), dir.filePath("p")));
        db.Execute(QStringLiteral("create table t (v int)"));
        db.Execute(QStringLiteral("create table writetoken (token varchar(40) primary key, made bigint)"));
        QVERIFY(platform::EnsureWriteTokens(db));
        ShopSession s(db, QStringLiteral("Admin"));
        QSignalSpy journal(&s, &ShopSession::journalChanged), settled(&s, &ShopSession::writeSettled);
        const auto rows = [&] { return admin.GetValue(QStringLiteral("select count(*) from door.t")).toInt(); };
        const auto write = [&](const QString& entry, bool mark = true) {
            s.write(WriteKind{NewsJournal, entry, NewsNone, mark},
                    [](platform::DbConnection& c) { c.Execute(QStringLiteral("insert into t values (1)")); });
        };
        // Cut while the server holds the COMMIT for wait ms.
        const auto cutWrite = [&](int wait, const QString& entry, bool mark = true) {
            admin.Execute(QStringLiteral("set global binlog_commit_wait_count=100, binlog_commit_wait_usec=") +
                          QString::number(wait * 1000));
            std::thread cutter([&] {
                QThread::msleep(wait / 3);
                proxy.cut();
            });
            const auto joined = qScopeGuard([&] { cutter.join(); });
            write(entry, mark);
        };
        // The window's thread is not held while the server ends the old
        // session: the write comes back as being checked, and the answer
        // follows by signal, the thread's timers firing meanwhile.
        int ticks = 0;
        QTimer tick;
        tick.setInterval(50);
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start();
        QElapsedTimer waited;
        waited.start();
        try {
            cutWrite(3000, QStringLiteral("one"), false);
            QFAIL("a write without its answer told as answered");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.message(), ShopSession::CheckingText());
        }
        const qint64 returned = waited.elapsed();
        QVERIFY(returned < 2500);
        ticks = 0;
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 15000);
        QVERIFY2(ticks >= int(waited.elapsed() - returned) / 150, qPrintable(QString::number(ticks)));
        const bool saved = settled.at(0).at(0).toBool();
        QCOMPARE(rows(), saved ? 1 : 0);
        QCOMPARE(journal.count(), saved ? 1 : 0);

        // The window's line, cut above, is made again before new lines are
        // refused. A write that keeps no mark of its entry is booked again.
        db.GetValue(QStringLiteral("select 1"));
        write(QStringLiteral("one"), false);
        QCOMPARE(rows(), saved ? 2 : 1);
        admin.Execute(QStringLiteral("truncate table door.t"));
        proxy.refuse(true);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, cutWrite(1000, QStringLiteral("two")));
        QThread::msleep(1500);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, write(QStringLiteral("two")));
        QCOMPARE(s.unsettledCount(), 1);
        proxy.refuse(false);
        s.settleUnsettled();
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 15000);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, write(QStringLiteral("two")));
        QCOMPARE(rows(), 1);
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
