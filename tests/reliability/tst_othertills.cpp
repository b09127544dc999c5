// A till beside others: what they change in the cart it shows comes to it by
// itself; a file another process holds locked, or a server that stalls,
// costs its window nothing; a restore elsewhere ends its session.
#include "cashier/cashierpanel.h"
#include "core/app.h"
#include "core/mmain.h"
#include "data/db.h"
#include "shell/fmain.h"
#include "support/datafixture.h"
#include "support/fixture.h"
#include "support/testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <csignal>

class TestOtherTills : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;
    fMain* m = nullptr;
    CashierPanelView* p = nullptr;
    platform::DbConnection other;

    void addLine(const QString& code)
    {
        QTest::keyClicks(p->ciCode, code);
        QTest::keyClick(p->ciCode, Qt::Key_Return);
        QTest::keyClick(p->ciQuantity, Qt::Key_Return);
    }
    // The event loop turns for this long, as while a till stands idle.
    static void idle(int ms) { QTest::qWait(ms); }

private slots:
    void init()
    {
        platform::DbConnection::setServerTimeout(2);
        fx = std::make_unique<Fixture>();
        // A lock outlasting a wait as long as a till's own shows on the clock.
        platform::DbConnection::setBusyTimeout(3000);
        m = fx->main;
        fx->login(fx->sampleEntry(), QStringLiteral("Admin"), QStringLiteral("admin"));
        p = dynamic_cast<CashierPanelView*>(m->cashierPanel());
        QVERIFY(p);
        p->ciCharge->lineEdit()->selectAll();
        QTest::keyClicks(p->ciCharge->lineEdit(), QStringLiteral("Meja 9"));
        addLine(QStringLiteral("ESP"));
        QCOMPARE(p->ciCart->ListCount(), 3);
        OpenAnother(other, app().DbConn());
        fx->ui->clear();
    }
    void cleanup()
    {
        if (OnServer())
            ::kill(ServerPid(), SIGCONT);
        other.Close();
        fx.reset();
        platform::DbConnection::setServerTimeout(15);
    }

    void aCartChangedElsewhereIsShownAndALockCostsNothing()
    {
        const QString shown = p->ciCart->List(2);
        other.Execute(QStringLiteral("update Salecart set quantity = 7 where charge = 'Meja 9'"));
        QTRY_VERIFY_WITH_TIMEOUT(p->ciCart->List(2) != shown, 5000);
        if (OnServer())
            return;
        // Another process holds the file: neither the clock nor the cart's
        // timer waits on it, and the figure shown stays.
        const QString cash = m->iCash->Caption();
        {
            Workstation holder(fx->database(DataFixture::kSample));
            QVERIFY(holder.exec(QStringLiteral("begin exclusive")));
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 3; ++i) {
                m->tClock_Timer();
                idle(1100);
            }
            QVERIFY2(t.elapsed() < 4500, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(m->iCash->Caption(), cash);
        }
        QVERIFY(fx->ui->prompts().isEmpty());
    }

    void aRestoreElsewhereEndsTheSession_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("restored") << false;
        QTest::newRow("file deleted") << true;
    }
    void aRestoreElsewhereEndsTheSession()
    {
        QFETCH(bool, deleted);
        if (deleted && OnServer())
            QSKIP("a database file");
        // What a restore leaves behind: the database under another origin;
        // on a server, dropped (its tables gone) or loaded again. A file
        // deleted commits nothing: the till, idle, still hears of it.
        if (deleted) {
            idle(1500); // looked at once, unchanged since
            QVERIFY(QFile::remove(app().DbConn().path()));
        } else {
            other.Execute(OnServer() ? QStringLiteral("drop table namestamp")
                                     : QStringLiteral("update namestamp set origin = 'restored elsewhere'"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(m->pLogin->isVisible(), 5000);
        QVERIFY(!app().Session());
        const QStringList prompts = fx->ui->prompts();
        QCOMPARE(prompts.size(), 1);
        QVERIFY2(prompts.first().contains(QLatin1String("komputer lain")), qPrintable(prompts.first()));
    }

    void aStalledServerKeepsTheTillLive()
    {
        if (!OnServer())
            QSKIP("a database server that stalls");
        const QString cash = m->iCash->Caption();
        ::kill(ServerPid(), SIGSTOP);
        QElapsedTimer t;
        t.start();
        // The clock goes on ticking and says so, the figure kept.
        QTRY_VERIFY_WITH_TIMEOUT(m->iClock->Caption().contains(QLatin1String("tidak menjawab")), 15000);
        for (int i = 0; i < 5; ++i) {
            t.restart();
            m->tClock_Timer();
            QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed())));
            idle(300);
        }
        QCOMPARE(m->iCash->Caption(), cash);
        // An action meanwhile is told so at once instead of waiting.
        t.restart();
        try {
            app().DbConn().Execute(QStringLiteral("update Salecart set quantity = 5 where charge = 'Meja 9'"));
            QFAIL("a write to a stalled server told as done");
        } catch (const platform::DbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("tidak menjawab")), qPrintable(e.message()));
        }
        QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed())));
        // A connection no watcher speaks for waits out one limit per
        // action, not one for the statement and more for connects.
        t.restart();
        QVERIFY_THROWS_EXCEPTION(platform::DbError, other.GetValue(QStringLiteral("select count(*) from Salecart")));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, other.Execute(QStringLiteral("update Salecart set quantity = 6")));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        ::kill(ServerPid(), SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(!m->iClock->Caption().contains(QLatin1String("tidak menjawab")), 15000);
        QCOMPARE(other.GetValue(QStringLiteral("select 1")).toInt(), 1);
        QCOMPARE(app().DbConn().GetValue(QStringLiteral("select 1")).toInt(), 1);
        // Back: another till's change is shown again, and no box was shown.
        other.Close();
        OpenAnother(other, app().DbConn());
        const QString shown = p->ciCart->List(2);
        other.Execute(QStringLiteral("update Salecart set quantity = 4 where charge = 'Meja 9'"));
        QTRY_VERIFY_WITH_TIMEOUT(p->ciCart->List(2) != shown, 10000);
        QVERIFY(fx->ui->prompts().isEmpty());
    }
};

int runOtherTillsTests(int argc, char** argv)
{
    TestOtherTills t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_othertills.moc"
