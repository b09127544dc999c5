// The shared services: SQL dates, the settings table, the database
// component on the program's connection, key filters and line printing.
// (Quoting, numbers, fixed-width cells and opening a database are the data
// platform's, tested without a window in tests/data.)
#include "core/app.h"
#include "core/mmain.h"
#include "core/model/printerport.h"
#include "data/db.h"
#include "data/failure.h"
#include "platform/controls.h"
#include "platform/printer.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace mMain;

// Each slot runs against its own Fixture: init builds one before the slot and cleanup drops it
// after, so database files, settings and the recorded boxes, prompts and print-outs do not carry
// from one slot to the next.
class TestCore : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;

    // Sets the engine kind before opening the Empty.tdb the fixture provides, so SqlDate and the
    // Access-style statements below see the kind they are written for; slots that read or write
    // settings call this first, while pure key and file helpers do not.
    void openTemplate()
    {
        app().DbKind = QStringLiteral("Access");
        app().DbConn().Open(fx->path(QStringLiteral("Empty.tdb")));
    }

private slots:
    // The slot runs with only Empty.tdb from the fixture; the fixture's ui records answers,
    // messages, filters and print-outs for the checks below.
    void init() { fx = std::make_unique<Fixture>(QStringList{QStringLiteral("Empty.tdb")}, false); }
    // Resetting the pointer destroys the fixture after every slot, including one that failed
    // halfway.
    void cleanup() { fx.reset(); }

    // With no kind set, SqlDate gives an empty string; for both Access and MySQL the text is
    // passed through inside single quotes, and a QDate is written year-month-day with leading
    // zeros, so 2026-1-2 becomes '2026-01-02'.
    void sqlDate()
    {
        app().DbKind = QString();
        QCOMPARE(SqlDate(QStringLiteral("2026-12-08")), QString());
        app().DbKind = QStringLiteral("Access");
        QCOMPARE(SqlDate(QStringLiteral("2026-12-08")), QStringLiteral("'2026-12-08'"));
        QCOMPARE(SqlDate(QStringLiteral("2026-12-08 13:05:09")), QStringLiteral("'2026-12-08 13:05:09'"));
        QCOMPARE(SqlDate(QDate(2026, 1, 2)), QStringLiteral("'2026-01-02'"));
        app().DbKind = QStringLiteral("MySQL");
        QCOMPARE(SqlDate(QStringLiteral("2026-12-08")), QStringLiteral("'2026-12-08'"));
    }

    void configStore()
    {
        openTemplate();
        // Reading a missing key gives an empty string and, as the next line shows, writes no row
        // for it.
        QCOMPARE(GetConfig(QStringLiteral("Nothing")), QString());
        QCOMPARE(GetValue(QStringLiteral("select count(*) from config where `key`='Nothing'")).toInt(), 0);
        // The template keeps this key in another case, so reading it proves the lookup ignores
        // case.
        QCOMPARE(GetConfig(QStringLiteral("note")), QStringLiteral("0")); // keys ignore case
        // The single quotes inside the value do not reach the table: it reads back as Toko Maju.
        SetConfig(QStringLiteral("Company"), QStringLiteral("Toko 'Maju'"));
        QCOMPARE(GetValue(QStringLiteral("select count(*) from config where `key`='Company'")).toInt(), 1);
        QCOMPARE(GetConfig(QStringLiteral("Company")), QStringLiteral("Toko Maju"));
        // A second write to the same key updates the one row rather than adding another, as the
        // count after it shows.
        SetConfig(QStringLiteral("Company"), QStringLiteral("Toko Baru"));
        QCOMPARE(GetValue(QStringLiteral("select count(*) from config where `key`='Company'")).toInt(), 1);
        QCOMPARE(GetConfig(QStringLiteral("Company")), QStringLiteral("Toko Baru"));
        // The same value again writes nothing; a change of case is a change.
        const QByteArray stamp = app().DbConn().changeStamp();
        // Writing the value already stored leaves the change stamp as it was, so no statement
        // reached the file.
        SetConfig(QStringLiteral("Company"), QStringLiteral("Toko Baru"));
        QCOMPARE(app().DbConn().changeStamp(), stamp);
        SetConfig(QStringLiteral("Company"), QStringLiteral("TOKO BARU"));
        QCOMPARE(GetConfig(QStringLiteral("Company")), QStringLiteral("TOKO BARU"));
        // A failed write leaves no half transaction behind.
        app().DbConn().Execute(
            QStringLiteral("create trigger refuse before insert on config begin select raise(abort, 'full'); end"));
        // With both triggers, the update path and the insert path of SetConfig each end in an
        // abort.
        app().DbConn().Execute(
            QStringLiteral("create trigger refuse2 before update on config begin select raise(abort, 'full'); end"));
        // Tax already exists (it reads 0 afterwards), so this takes the update path; after the
        // throw no transaction stays open and the old value is kept.
        QVERIFY_THROWS_EXCEPTION(platform::DbError, SetConfig(QStringLiteral("Tax"), QStringLiteral("10")));
        QVERIFY(!app().DbConn().inTransaction());
        QCOMPARE(GetConfig(QStringLiteral("Tax")), QStringLiteral("0"));
        // The delete is not blocked, since the triggers watch only insert and update; without the
        // row the next SetConfig takes the insert path, which is refused too, and no row is left.
        app().DbConn().Execute(QStringLiteral("delete from config where `key`='Tax'"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, SetConfig(QStringLiteral("Tax"), QStringLiteral("10")));
        QCOMPARE(GetValue(QStringLiteral("select count(*) from config where `key`='Tax'")).toInt(), 0);
    }

    // A setting read as a number: the strict reader (either decimal
    // separator, nothing else) and the one rounding rule; a text that is no
    // number, or a number beyond the range, reads as 0 or the nearest end.
    void configNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("number");
        // Worked cases: "1,5" reads as 1.5 and rounds to 2; "-2.5" rounds away from zero to -3;
        // "1,000,000" has two separators and reads as 0; 99999999999 is beyond int and reads as
        // the largest int.
        QTest::newRow("on") << "1" << 1;
        QTest::newRow("off") << "0" << 0;
        QTest::newRow("blanks around") << " 1 " << 1;
        QTest::newRow("half rounds up") << "0.5" << 1;
        QTest::newRow("below half") << "0.49" << 0;
        QTest::newRow("decimal comma") << "1,5" << 2;
        QTest::newRow("negative half") << "-2.5" << -3;
        QTest::newRow("word") << "ya" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("nan") << "nan" << 0;
        QTest::newRow("infinity") << "inf" << 0;
        QTest::newRow("exponent") << "1e5" << 0;
        QTest::newRow("grouping") << "1,000,000" << 0;
        QTest::newRow("beyond the range") << "99999999999" << std::numeric_limits<int>::max();
        QTest::newRow("beyond the range, negative") << "-99999999999" << std::numeric_limits<int>::min();
    }
    // Each row stores its text under Warehouse and reads it back through ConfigNumber; deleting
    // the key afterwards shows that a missing setting also reads as 0.
    void configNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(int, number);
        openTemplate();
        SetConfig(QStringLiteral("Warehouse"), stored);
        QCOMPARE(ConfigNumber(QStringLiteral("Warehouse")), number);
        app().DbConn().Execute(QStringLiteral("delete from config where `key`='Warehouse'"));
        QCOMPARE(ConfigNumber(QStringLiteral("Warehouse")), 0);
    }

    // Statements in Access style (backticked names with blanks, mixed-case table and column names,
    // & to join texts) run unchanged on the program's connection.
    void databaseComponent()
    {
        openTemplate();
        // Names in any case, backticked names with blanks.
        app().DbConn().Execute(
            QStringLiteral("insert into `Cash InItems` values('MODAL', 'Kas', 'Modal Awal', 100000, 0, '')"));
        app().DbConn().Execute(
            QStringLiteral("insert into saleitems values('KOPI', 'Minuman', 'Kopi Hitam', 10000, 10, 'Gelas')"));
        app().DbConn().Execute(
            QStringLiteral("insert into shopitems values('KOPI', 'Bahan', 'Kopi Bubuk', 4000, 0, 'Gelas')"));
        app().DbConn().Execute(QStringLiteral("insert into inventory values('KOPI')"));
        // Both the table name and the value differ in case from the insert above, yet one row is
        // counted.
        QCOMPARE(GetValue(QStringLiteral("select count(code) from `cash initems` where code='modal'")).toInt(), 1);
        // Worked total for KOPI: 10000 - ((10 / 100) * 10000) = 9000; pct joins the discount and a
        // percent sign.
        auto rs = OpenRecordset(QStringLiteral(
            "select code, category, `name`, price, discount, price - ((discount / 100) * price) as total, "
            "discount & '%' as pct from `Saleitems` where `code` like 'KO%' order by code"));
        QVERIFY(!rs->Eof());
        // Fields finds a column by name in any case, here NAME and Total, or by position as two
        // lines below.
        QCOMPARE(rs->Fields(QStringLiteral("NAME")).toString(), QStringLiteral("Kopi Hitam"));
        QCOMPARE(rs->Fields(QStringLiteral("Total")).toDouble(), 9000.0);
        QVERIFY(rs->Fields(QStringLiteral("pct")).toString().endsWith(QLatin1Char('%')));
        QCOMPARE(rs->Fields(0).toString(), QStringLiteral("KOPI"));
        // Only KOPI matches 'KO%', so one step moves past the end.
        rs->MoveNext();
        QVERIFY(rs->Eof());
        // Nested joins in parentheses.
        auto joined = OpenRecordset(QStringLiteral(
            "select inventory.code, shopitems.price as buy, saleitems.price as sell from (inventory inner join "
            "shopitems on inventory.code=shopitems.code) inner join saleitems on inventory.code=saleitems.code"));
        // Both prices come through the nested joins: 4000 from shopitems as buy, 10000 from
        // saleitems as sell.
        QCOMPARE(joined->Fields(QStringLiteral("buy")).toDouble(), 4000.0);
        QCOMPARE(joined->Fields(QStringLiteral("sell")).toDouble(), 10000.0);
        // '&' inside a literal stays as it is.
        app().DbConn().Execute(QStringLiteral("insert into Customer values('C1', 'Velmont Cafe & Resto', '', '', '')"));
        // The & sits inside a quoted literal, so it is stored and read back as a character, not as
        // a join.
        QCOMPARE(GetValue(QStringLiteral("select `name` from customer where code='C1'")).toString(),
                 QStringLiteral("Velmont Cafe & Resto"));
        // A query without rows gives null; a sum over no rows too.
        QVERIFY(GetValue(QStringLiteral("select `name` from customer where code='none'")).isNull());
        // The template holds no cash rows, so the sum has nothing to add and comes back null
        // rather than 0.
        QVERIFY(GetValue(QStringLiteral("select sum(debit) from cash")).isNull());
        // An error carries its statement.
        try {
            app().DbConn().Execute(QStringLiteral("select * from nosuchtable"));
            QFAIL("no error");
        } catch (const platform::DbError& e) {
            // The error keeps the exact statement, and its text names the missing table.
            QCOMPARE(e.sql(), QStringLiteral("select * from nosuchtable"));
            QVERIFY(e.text().contains(QLatin1String("nosuchtable")));
        }
    }

    void newIdsAndTransactions()
    {
        openTemplate();
        // InsertWithNewId hands the chosen id to this builder, which returns the statement to run.
        auto insert = [](qint64 id) {
            return QStringLiteral("insert into stockflow values(%1, '2026-12-08', 'Opname', 'A', 'A', 'Kg', 1, 0)")
                .arg(id);
        };
        // The new id is one above the current highest: 1 on the empty table, then 2.
        QCOMPARE(InsertWithNewId(QStringLiteral("stockflow"), QStringLiteral("id"), insert), 1);
        QCOMPARE(InsertWithNewId(QStringLiteral("stockflow"), QStringLiteral("id"), insert), 2);
        app().DbConn().Execute(QStringLiteral("update stockflow set id=10 where id=2"));
        // After 2 becomes 10 the highest is 10, so the next id is 11, not 3.
        QCOMPARE(InsertWithNewId(QStringLiteral("stockflow"), QStringLiteral("id"), insert), 11);
        // A failing insert rolls its transaction back.
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError, InsertWithNewId(QStringLiteral("stockflow"), QStringLiteral("id"),
                                               [](qint64) { return QStringLiteral("insert into nosuch values(1)"); }));
        // The failing statement leaves no open transaction behind.
        QVERIFY(!app().DbConn().inTransaction());
        {
            // The block ends without a commit, so the delete is undone and the three rows counted
            // below remain.
            platform::DbTransaction tx(app().DbConn());
            app().DbConn().Execute(QStringLiteral("delete from stockflow"));
        }
        QCOMPARE(GetValue(QStringLiteral("select count(*) from stockflow")).toInt(), 3);
    }

    void keyFilters()
    {
        // NumericOnly returns the key to keep it or 0 to drop it; its flag picks the separator:
        // with true a comma passes and a dot is dropped, with false the comma is dropped.
        QCOMPARE(NumericOnly('5', false), int('5'));
        QCOMPARE(NumericOnly(',', false), 0);
        QCOMPARE(NumericOnly(',', true), int(','));
        QCOMPARE(NumericOnly('.', true), 0);
        // Control key 8 passes through unchanged, so editing keys still reach the box.
        QCOMPARE(NumericOnly(8, false), 8);
        QCOMPARE(NumericOnly('a', true), 0);
        QCOMPARE(UpperKey('a'), int('A'));
        QCOMPARE(UpperKey('1'), int('1'));
        // ProperKey raises a letter only when the text before it is empty or ends with a blank, so
        // "budi" followed by s stays lower case.
        QCOMPARE(ProperKey('s', QStringLiteral("budi ")), int('S'));
        QCOMPARE(ProperKey('s', QStringLiteral("budi")), int('s'));
        QCOMPARE(ProperKey('b', QString()), int('B'));
    }

    void fieldsThroughTheControls()
    {
        platform::TextBox box(nullptr, QStringLiteral("iName"));
        // The handler gets the key by reference and replaces it before the box takes it, so each
        // word begins in capitals as it is typed.
        box.events.KeyPress = [&box](int& k) { k = ProperKey(k, box.Text()); };
        QTest::keyClicks(&box, QStringLiteral("budi santoso"));
        QCOMPARE(box.Text(), QStringLiteral("Budi Santoso"));

        platform::TextBox amount(nullptr, QStringLiteral("iAmount"));
        // Change runs after each key, formatting the whole text again; the cursor stays at the
        // end, so digits keep landing in order.
        amount.Change = [&amount] { FormatNumberBox(&amount); };
        QTest::keyClicks(&amount, QStringLiteral("1234567"));
        QCOMPARE(amount.Text(), QStringLiteral("1,234,567"));
        QCOMPARE(amount.cursorPosition(), amount.Text().size());
        amount.setText(QString());
        QCOMPARE(amount.Text(), QString());
        // Where "." groups, the same typing reads back as the same amount.
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        QTest::keyClicks(&amount, QStringLiteral("1234567"));
        // The default locale is restored before the check, so a failing compare cannot leave later
        // slots under the Indonesian locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(amount.Text(), QStringLiteral("1.234.567"));
        amount.setText(QString());

        // Focus paints the field's background in the focus colour; losing focus paints it white
        // again.
        FocusOn(&box);
        QCOMPARE(platform::backColor(&box), QColor(216, 236, 254));
        FocusOff(&box);
        QCOMPARE(platform::backColor(&box), QColor(Qt::white));
    }

    void filesAndPasswords()
    {
        // GetExt returns what follows the last dot; with no dot, or a dot at the end, it is empty.
        QCOMPARE(GetExt(QStringLiteral("shop.backup.cdb")), QStringLiteral("cdb"));
        QCOMPARE(GetExt(QStringLiteral("README")), QString());
        QCOMPARE(GetExt(QStringLiteral("name.")), QString());
        // A folder does not count as an existing file.
        QVERIFY(!FileExists(fx->dir.path()));
        QVERIFY(FileExists(fx->path(QStringLiteral("Empty.tdb"))));
        QVERIFY(!FileExists(fx->path(QStringLiteral("nothing"))));
        QCOMPARE(InvertChars(QStringLiteral("a")).at(0).unicode(), ushort(158));
        // InvertChars undoes itself: applied twice it gives back the original text, quotes and
        // digits included.
        QCOMPARE(InvertChars(InvertChars(QStringLiteral("Rahasia 'x' 123"))), QStringLiteral("Rahasia 'x' 123"));
        QString filter = QStringLiteral("*.cdb");
        // ShowOpen appends a NUL character to the caller's filter in place and records it;
        // qtFilter drops that NUL again before the filter is used.
        ShowOpen(nullptr, filter, QStringLiteral("Restore"), QStringLiteral("/"));
        QCOMPARE(filter, QStringLiteral("*.cdb") + QChar(0));
        QCOMPARE(fx->ui->fileFilters.last(), filter);
        QCOMPARE(platform::qtFilter(filter), QStringLiteral("*.cdb"));
    }

    void messageBoxes()
    {
        // The fixture answers each box in queue order: Cancel comes back as 2, OK as 1.
        fx->ui->answers = {platform::MsgCancel, platform::MsgOK};
        QCOMPARE(MsgConfirm(QStringLiteral("Yakin?"), QStringLiteral("Konfirmasi")), 2);
        QCOMPARE(MsgConfirm(QStringLiteral("Yakin?"), QStringLiteral("Konfirmasi")), 1);
        MsgWarn(QStringLiteral("Kode belum diisi"), QStringLiteral("Peringatan"));
        QCOMPARE(fx->ui->messages.last().kind, platform::MsgKind::Warning);
        QCOMPARE(fx->ui->messages.last().title, QStringLiteral("Peringatan"));
    }

    void printLineToPorts()
    {
        openTemplate();
        // With Port set to a file path, each PrintLine appends its line ending in CR LF.
        const QString port = fx->path(QStringLiteral("receipt.txt"));
        SetConfig(QStringLiteral("Port"), port);
        PrintLine(QStringLiteral("Velmont Cafe"));
        PrintLine(QStringLiteral("Terima kasih"));
        QFile f(port);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Velmont Cafe\r\nTerima kasih\r\n"));
        // Ending a print-out sent to a port makes no document, so nothing is recorded as printed.
        EndPrint(); // a port has no document to end
        QVERIFY(fx->ui->printed.isEmpty());

        SetConfig(QStringLiteral("Port"), fx->path(QStringLiteral("no/such/folder/lpt")));
        // Called directly, with no button around it, PrintLine throws when the port's folder does
        // not exist.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, PrintLine(QStringLiteral("x")));

        // A port that nobody reads never hangs the program: one without a
        // reader is refused at once, one that stops taking bytes gives its
        // warning once the wait is over.
        const QString fifo = fx->path(QStringLiteral("lp0"));
        // A named pipe with no reader stands in for a printer port that nobody reads.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        SetConfig(QStringLiteral("Port"), fifo);
        QElapsedTimer clock;
        clock.start();
        platform::WanButton print(nullptr, QStringLiteral("bPrint"), QStringLiteral("Print"));
        print.Click = [] { PrintLine(QStringLiteral("Velmont Cafe")); };
        // The failure inside Click does not escape the button; it is turned into a prompt that
        // names the port.
        print.click();
        QVERIFY(fx->ui->lastPrompt().contains(QStringLiteral("Port printer '%1'").arg(fifo)));
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // A reader that never reads lets the pipe fill: a 1 MiB line cannot be taken within 300
        // ms, so the write throws instead of waiting.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 platform::writePortLine(fifo, QString(1 << 20, QLatin1Char('x')), 300));
        ::close(reader);
        // Both failures together take well under five seconds, so neither waited without limit.
        QVERIFY(clock.elapsed() < 5000);

        // Port names map to devices with the number lowered by one: LPT1 is /dev/lp0, COM2 is
        // /dev/ttyS1.
        QCOMPARE(platform::portDevice(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
        QCOMPARE(platform::portDevice(QStringLiteral("lpt2")), QStringLiteral("/dev/lp1"));
        QCOMPARE(platform::portDevice(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(platform::portDevice(QStringLiteral("COM2")), QStringLiteral("/dev/ttyS1"));

        // "Default", empty or missing: the printer document, sent at the end.
        for (const QString& setting : {QStringLiteral("Default"), QString()}) {
            SetConfig(QStringLiteral("Port"), setting);
            PrintLine(QStringLiteral("line 1"));
            PrintLine(QStringLiteral("line 2"));
            QVERIFY(fx->ui->printed.isEmpty());
            EndPrint();
            QCOMPARE(fx->ui->printed.size(), 1);
            QCOMPARE(fx->ui->printed.takeFirst(), (QStringList{QStringLiteral("line 1"), QStringLiteral("line 2")}));
        }
        // A missing Port row behaves like Default: one document at EndPrint.
        app().DbConn().Execute(QStringLiteral("delete from config where `key`='Port'"));
        PrintLine(QStringLiteral("no setting"));
        EndPrint();
        QCOMPARE(fx->ui->printed.size(), 1);

        // A print command that fails halfway leaves nothing for the next one.
        print.Click = [] {
            PrintLine(QStringLiteral("half a report"));
            throw platform::DbError(QStringLiteral("no such table: cash"));
        };
        print.click();
        QVERIFY(fx->ui->lastPrompt().contains(QLatin1String("no such table: cash")));
        // The next print-out holds only its own line: the half report was dropped when the command
        // failed.
        PrintLine(QStringLiteral("receipt"));
        EndPrint();
        QCOMPARE(fx->ui->printed.last(), QStringList{QStringLiteral("receipt")});

        // A port that cannot be written: one warning, the rest not printed.
        SetConfig(QStringLiteral("Port"), fx->path(QStringLiteral("no/such/folder/lpt")));
        // The first PrintLine throws before sent is raised, so the loop stops at once and one
        // warning is shown for the whole print-out.
        int sent = 0;
        print.Click = [&sent] {
            for (int i = 0; i < 3; ++i) {
                PrintLine(QStringLiteral("line"));
                ++sent;
            }
            EndPrint();
        };
        const qsizetype before = fx->ui->messages.size();
        print.click();
        QCOMPARE(sent, 0);
        QCOMPARE(fx->ui->messages.size(), before + 1);
        QCOMPARE(fx->ui->messages.last().kind, platform::MsgKind::Warning);
    }

    // A port without a reader, and one that stops taking data: the box says
    // so in the program's words (the system's go to the log), and after the
    // first line that timed out the rest of the print-out is not tried.
    void portFailuresInWordsAndNoLongerThanOneTimeout()
    {
        // Without a reader the pipe cannot be opened; the box shows the program's own wording,
        // while the system's error text and the button name go only to the log.
        openTemplate();
        const QString fifo = fx->path(QStringLiteral("lp0"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        SetConfig(QStringLiteral("Port"), fifo);
        platform::WanButton print(nullptr, QStringLiteral("bPrint"), QStringLiteral("Print"));
        print.Click = [] {
            PrintLine(QStringLiteral("Velmont Cafe"));
            EndPrint();
        };
        print.click();
        QCOMPARE(fx->ui->messages.size(), 1);
        const QString told = fx->ui->lastPrompt();
        QVERIFY2(told.contains(QStringLiteral("tidak ada yang membaca")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("No such device")) && !told.contains(QStringLiteral("bPrint")),
                 qPrintable(told));
        QVERIFY(fx->log().contains(QStringLiteral("bPrint.Click gagal")));
        QVERIFY(fx->log().contains(QStringLiteral("No such device or address")));

        // A reader that reads nothing: the pipe is full before the first line.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // The filler writes 4096-byte blocks without blocking until the pipe is full, so the first
        // printed line cannot be taken.
        const int filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(filler >= 0);
        const QByteArray block(4096, 'x');
        while (::write(filler, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(filler);
        QElapsedTimer clock;
        clock.start();
        int failed = 0;
        // All 20 lines fail with the program's wording, but the limit below allows less than three
        // timeouts in all: after the first timeout the remaining lines fail without waiting.
        for (int i = 0; i < 20; ++i) {
            try {
                PrintLine(QStringLiteral("line %1").arg(i));
            } catch (const platform::Failure& e) {
                ++failed;
                QVERIFY2(e.text().contains(QStringLiteral("tidak menerima data lagi")), qPrintable(e.text()));
            }
        }
        EndPrint();
        QCOMPARE(failed, 20);
        QVERIFY2(clock.elapsed() < 3 * platform::portTimeout(), qPrintable(QString::number(clock.elapsed())));

        // The next print-out tries the port afresh.
        char sink[4096];
        // Draining the pipe makes room; the next print-out tries the port again after EndPrint,
        // and only its own line arrives, so nothing from the failed lines was queued.
        while (::read(reader, sink, sizeof sink) > 0) {
        }
        PrintLine(QStringLiteral("again"));
        EndPrint();
        QByteArray got;
        for (ssize_t n; (n = ::read(reader, sink, sizeof sink)) > 0;)
            got.append(sink, n);
        ::close(reader);
        QCOMPARE(got, QByteArray("again\r\n"));
    }

    // "LPT1" and the other port names stand for devices: one that this
    // machine lacks is told as missing and never made as a file, whose
    // content every later print-out would silently go into.
    void portNamesNeverCreateTheirDevice()
    {
        openTemplate();
        platform::WanButton print(nullptr, QStringLiteral("bPrint"), QStringLiteral("Print"));
        print.Click = [] {
            PrintLine(QStringLiteral("Velmont Cafe"));
            EndPrint();
        };
        // Nor does a port stored otherwise (an older program, another
        // workstation) that names the open database print into it.
        const QString file = app().DbConn().path();
        SetConfig(QStringLiteral("Port"), file);
        const qint64 size = QFileInfo(file).size();
        print.click();
        QCOMPARE(QFileInfo(file).size(), size);
        QVERIFY(fx->ui->lastPrompt().contains(QStringLiteral("adalah file database")));
        int tried = 0;
        for (const QString& name :
             {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("COM1"), QStringLiteral("COM2")}) {
            const QString device = platform::portDevice(name);
            // A device this machine has is skipped; only missing ones are tried.
            if (QFileInfo::exists(device))
                continue;
            ++tried;
            SetConfig(QStringLiteral("Port"), name);
            // Clearing the recorded messages lets the check below expect exactly one box for this
            // name.
            fx->ui->clear();
            print.click();
            const bool made = QFileInfo(device).isFile();
            // A regular file made under the device's name is removed before the check, so a
            // failing run leaves none behind.
            if (made)
                QFile::remove(device);
            QVERIFY2(!made, qPrintable(device));
            QCOMPARE(fx->ui->messages.size(), 1);
            QVERIFY2(fx->ui->lastPrompt().contains(name) &&
                         fx->ui->lastPrompt().contains(QStringLiteral("tidak ada di komputer ini")),
                     qPrintable(fx->ui->lastPrompt()));
        }
        // Skipping, not passing, when every device exists, since then no port name was tried.
        if (tried == 0)
            QSKIP("this machine has every port device");
    }

    // A printer port never names a database file the program keeps, under
    // any of its names, nor climbs with "..".
    void portNeverNamesADatabase()
    {
        openTemplate();
        // These two files and the link below are the kept names that PortRefusal must turn down.
        for (const char* name : {"Pusat.lan", "pusat.dat"})
            QVERIFY(QFile(fx->path(name)).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(app().DbConn().path(), fx->path("struk.prn")));
        // The lambda maps a .lan file to the data file it names, so pusat.dat is kept through
        // Pusat.lan.
        const QStringList kept = KeptDatabaseFiles(fx->dir.path(), {app().DbConn().path()}, [](const QString& lan) {
            return lan.endsWith("Pusat.lan") ? QStringLiteral("pusat.dat") : QString();
        });
        // Ordinary printer names and paths give an empty refusal: Default, port names in any case
        // or with a colon, a device path, a plain file and a share name.
        for (const QString& port : {QString(), QString("Default"), QString("lpt1"), QString("COM2:"),
                                    QString("/dev/usb/lp0"), fx->path("nota.prn"), QString("\\\\kasir\\Epson")})
            QVERIFY2(PortRefusal(port, kept).isEmpty(), qPrintable(port));
        // Each is refused: the open database and its -journal, the template, a link to the
        // database, the data file named by the .lan, the .lan with a leading blank, a MDBC name in
        // capitals, and paths that climb with "..".
        for (const QString& port : {app().DbConn().path(), app().DbConn().path() + "-journal", fx->path("Empty.tdb"),
                                    fx->path("struk.prn"), fx->path("pusat.dat"), " " + fx->path("Pusat.lan"),
                                    QString("lain.MDBC"), QString("../../escape.prn"), fx->path("a/../nota.prn")})
            QVERIFY2(PortRefusal(port, kept).startsWith("Port printer"), qPrintable(port));
    }

    // A portrait document with a line wider than the page turns the page; a
    // rule of dashes does not count, and a narrow document stays portrait.
    void widePrintOutsTurnThePage()
    {
        openTemplate();
        SetConfig(QStringLiteral("Port"), QStringLiteral("Default"));
        // A rule of 212 dashes is wider than any text line here, yet it does not turn the page.
        const QString rule(212, QLatin1Char('-'));
        // Prints the lines as one document and returns whether that document went out in
        // landscape.
        const auto printed = [&](const QStringList& lines) {
            for (const QString& line : lines)
                PrintLine(line);
            EndPrint();
            return fx->ui->printedLandscape.takeLast();
        };
        QVERIFY(!printed({QString(40, QLatin1Char('x')), rule}));
        // At 100 characters the page stays portrait; at 150 it turns.
        QVERIFY(!printed({QString(100, QLatin1Char('x'))}));
        QVERIFY(printed({QString(150, QLatin1Char('x'))}));
        QVERIFY(printed({QStringLiteral("DATA"), QString(200, QLatin1Char('x'))}));
        // Landscape asked for stays landscape, and the next one is portrait
        // again unless it is wide.
        app().Printer.setOrientation(2);
        QVERIFY(printed({QStringLiteral("x")}));
        app().Printer.setOrientation(1);
        QVERIFY(!printed({QStringLiteral("x")}));
        // The 150-character line fits when the last argument is true and does not when it is
        // false.
        QVERIFY(platform::LinesFit({QString(150, QLatin1Char('x'))}, app().Printer.font(), true));
        QVERIFY(!platform::LinesFit({QString(150, QLatin1Char('x'))}, app().Printer.font(), false));
        // Counted lines measure as shaped ones do.
        const QFontMetricsF fm(app().Printer.font());
        const QString widest = QStringLiteral("Kopi Susu 1,234 x ") + QString(90, QLatin1Char('W'));
        // WidestLine must agree with the font's own width for the widest line, compared after
        // rounding.
        QCOMPARE(qRound(platform::WidestLine({QStringLiteral("ab"), widest}, fm)),
                 qRound(fm.horizontalAdvance(widest)));
    }
};

// Builds the program's main, which makes the Qt application and runs each slot in order with init
// and cleanup around it.
QTEST_MAIN(TestCore)
#include "tst_core.moc"
