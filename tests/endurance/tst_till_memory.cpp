// A thousand paid sales at the keyboard of the cashier panel, the change
// window blinking before each is closed, as a till sells through a week: the
// process's resident memory after sale 100 and after sale 1,000 differs by
// less than 5 MB beyond what the lines then shown on the ledger panel hold.
#include "cashier/cashierpanel.h"
#include "cashier/fback.h"
#include "core/mmain.h"
#include "ledger/ledgerpanel.h"
#include "shell/fmain.h"
#include "support/fixture.h"
#include "support/testserver.h"

#include <QApplication>
#include <QFile>
#include <QPixmapCache>
#include <QTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace mMain;

namespace {

// Under AddressSanitizer the resident memory holds the shadow of the heap
// and the freed blocks it keeps back to catch a late use, so it grows with
// every allocation whether anything is kept or not: the sales still run,
// fewer of them, and the memory is not judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kFirstReading = 100;
constexpr int kSales = kSanitized ? 150 : 1000;
constexpr qint64 kAllowedGrowth = 5 * 1024 * 1024;

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

class TestTillMemory : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;
    CashierPanelView* p = nullptr;
    LedgerPanelView* ledger = nullptr;
    int changeShown = 0;

    // What the ledger panel's lines hold: each line's text and its list
    // item, with room for the second copy of the text that a rebuild of the
    // report holds while it replaces the list.
    qint64 ledgerBytes() const
    {
        qint64 bytes = 0;
        for (int i = 0; i < ledger->liLedger->ListCount(); ++i)
            bytes += 1024 + 3 * qint64(sizeof(QChar)) * ledger->liLedger->List(i).size();
        return bytes;
    }

    void addLine(const char* code)
    {
        QTest::keyClicks(p->ciCode, QLatin1String(code));
        QTest::keyClick(p->ciCode, Qt::Key_Return);
        QTest::keyClick(p->ciQuantity, Qt::Key_Return);
    }

    // Two lines, paid with 100,000 and Enter; the change window blinks
    // twice (each blink painted, as the event loop would) and Enter closes it.
    void sell()
    {
        addLine("ESP");
        addLine("AMR");
        QTest::keyClicks(p->ciPay, QStringLiteral("100000"));
        QTest::keyClick(p->ciPay, Qt::Key_Return);
        fx->ui->clear();
    }

private slots:
    void init()
    {
        // An earlier pass in this process leaves the style's cache full and
        // its freed memory resident, which would hide what this pass adds.
        QPixmapCache::clear();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        fx = std::make_unique<Fixture>();
        fx->login(fx->sampleEntry(), QStringLiteral("Admin"), QStringLiteral("admin"));
        p = dynamic_cast<CashierPanelView*>(fx->main->cashierPanel());
        ledger = dynamic_cast<LedgerPanelView*>(fx->main->ledgerPanel());
        QVERIFY(p && ledger);
        // A flush to disk on every commit would make the thousand sales take
        // minutes; what is measured here is the memory, not the disk.
        if (!OnServer())
            app().DbConn().Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        changeShown = 0;
        fx->ui->scripts[QStringLiteral("fBack")] = [this](platform::Form* f) {
            ++changeShown;
            for (int blink = 0; blink < 2; ++blink) {
                BackWindow()->tBlink_Timer();
                QCoreApplication::processEvents();
            }
            QTest::keyClick(f, Qt::Key_Return);
        };
    }
    void cleanup()
    {
        fx.reset();
    }

    void thousandSalesLeaveMemoryFlat()
    {
        const qint64 journalBefore = GetValue(QStringLiteral("select count(*) from cash")).toLongLong();
        qint64 residentAtFirst = 0;
        qint64 ledgerAtFirst = 0;
        for (int sale = 1; sale <= kSales; ++sale) {
            sell();
            if (sale == kFirstReading) {
                residentAtFirst = residentBytes();
                ledgerAtFirst = ledgerBytes();
            }
        }
        const qint64 residentAtLast = residentBytes();
        const qint64 ledgerAtLast = ledgerBytes();

        // Every sale was saved and paid: two lines and the tax each, the
        // change shown, the cart empty again.
        QCOMPARE(changeShown, kSales);
        QCOMPARE(GetValue(QStringLiteral("select count(*) from cash")).toLongLong() - journalBefore,
                 qint64(3) * kSales);
        QCOMPARE(GetValue(QStringLiteral("select count(*) from Salecart")).toLongLong(), qint64(0));
        QCOMPARE(p->ciCart->ListCount(), 2);

        if (kSanitized)
            QSKIP("resident memory is not judged under AddressSanitizer");
        QVERIFY(residentAtFirst > 0 && residentAtLast > 0);
        const qint64 growth = residentAtLast - residentAtFirst;
        const qint64 allowed = kAllowedGrowth + qMax<qint64>(0, ledgerAtLast - ledgerAtFirst);
        qInfo("resident memory after sale %d: %lld KB, after sale %d: %lld KB; the ledger's lines hold %lld KB "
              "more; allowed growth %lld KB",
              kFirstReading, residentAtFirst / 1024, kSales, residentAtLast / 1024,
              (ledgerAtLast - ledgerAtFirst) / 1024, allowed / 1024);
        QVERIFY2(growth < allowed, qPrintable(QStringLiteral("grew %1 KB from sale %2 to sale %3; allowed %4 KB")
                                                  .arg(growth / 1024)
                                                  .arg(kFirstReading)
                                                  .arg(kSales)
                                                  .arg(allowed / 1024)));
    }
};

int runTillMemoryTests(int argc, char** argv)
{
    TestTillMemory t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_till_memory.moc"
