// The administration windows (new database, backup/restore/drop, settings),
// driven as the operator drives them against a fresh program folder.
#include "core/dbcheck.h"
#include "core/dbentry.h"
#include "core/mmain.h"
#include "ledger/ledgerpanel.h"
#include "manage/fdb.h"
#include "manage/fnew.h"
#include "manage/fsetting.h"
#include "manage/fuser.h"
#include "shell/fmain.h"
#include "support/datafixture.h"
#include "support/dbrows.h"
#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

using platform::MsgKind;

namespace {

// Opens the file for writing, which truncates any earlier content. A failed open fails the running
// test through QVERIFY, but QVERIFY only returns from this helper, so the caller's test body goes
// on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns the whole content, or the text "<missing>" when the file does not open, so an absent
// file never compares equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Rows of a table read on a connection of its own; -1 for a file that does
// not open as a database.
int rows(const QString& file, const QString& table)
{
    // The table argument is pasted into the query text, so callers may append a condition, as in
    // "config where `key`='Where'", and then only matching rows are counted. A DbError from the
    // open or from the query gives -1, a value no count can take.
    try {
        platform::DbConnection db;
        db.Open(file, true);
        return db.GetValue("select count(*) from " + table).toInt();
    } catch (const platform::DbError&) {
        return -1;
    }
}

// Sends the key to whichever widget holds focus at that moment, so the result depends on where the
// window put its focus, as an operator's keyboard would.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

// Every slot runs against a fresh Fixture made in init and dropped in cleanup, so files one slot
// writes into the program folder never reach the next. Scripted windows are driven through
// fx->ui->scripts: when a window with that object name is shown modally, the script runs while it
// is up. Queued answers (fileAnswers, answers) are taken one per dialog, in order.
class TestManage : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;

    // The windows are fetched from app() on each call and not kept, so each test sees whatever
    // form instance the session holds.
    fNew* nw() const { return app().form<fNew>(); }
    fDB* db() const { return app().form<fDB>(); }
    fSetting* st() const { return app().form<fSetting>(); }
    fUser* us() const { return app().form<fUser>(); }
    QString at(const QString& name) const { return fx->path(name); }
    // The sample database inside the fixture folder, which tests open as the active database and
    // also copy from.
    QString sample() const { return at("Velmont Cafe & Resto.cdb"); }
    QStringList folder() const
    {
        // Lists every entry, hidden ones included, sorted by name. Comparing this list before and
        // after an action catches any stray file, such as the dot-prefixed temporary files that
        // the backup tests plant.
        return QDir(fx->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    QStringList listed() const
    {
        // Collects the texts of the main window's database list by index, from 0 up to
        // ListCount()-1.
        QStringList out;
        for (int i = 0; i < fx->main->iDatabase->ListCount(); ++i)
            out << fx->main->iDatabase->List(i);
        return out;
    }
    // What a login leaves behind, set directly.
    void logIn(const QString& entry, const QString& file)
    {
        // The connection is opened only when a file is given. With an empty file the caller opens
        // it itself, as the read-only test does. Hiding the login panel and logo and enabling both
        // timers mirror a logged-in main window; the drop test checks that each of these is
        // reversed.
        app().DbKind = "Access";
        app().DbEntry = entry;
        if (!file.isEmpty())
            app().DbConn().Open(file);
        fx->main->pLogin->hide();
        fx->main->pcLogo->hide();
        fx->main->tClock->setEnabled(true);
        fx->main->tCount->setEnabled(true);
    }
    // A shared database (a copy of the sample) and "<name>.lan" naming it.
    QString sharedEntry(const QString& name)
    {
        // QFile::copy does not overwrite, so a second call in the same test keeps the first shared
        // copy. The pointer holds the path followed by CRLF, the same form the New window writes.
        QDir(fx->dir.path()).mkpath("shared");
        QFile::copy(sample(), at("shared/pusat.cdb"));
        writeFile(at(name + ".lan"), at("shared/pusat.cdb").toUtf8() + "\r\n");
        return at("shared/pusat.cdb");
    }
    void activeIsOpenOn(const QString& file)
    {
        // The count query on operator proves the connection still works after the action, not only
        // that it points at the right file.
        QVERIFY(app().hasDbConn());
        QCOMPARE(app().DbConn().path(), file);
        QVERIFY(mMain::GetValue("select count(*) from operator").toInt() > 0);
    }
    void warned(const QString& part)
    {
        // Only the last recorded message is examined, by substring, and the full prompt is printed
        // if it does not match.
        QCOMPARE(fx->ui->messages.last().kind, MsgKind::Warning);
        QVERIFY2(fx->ui->lastPrompt().contains(part), qPrintable(fx->ui->lastPrompt()));
    }
    // The program folder read-only (also for root, through the immutable
    // flag); false when the machine cannot do it.
    bool lockFolder(bool on)
    {
        // Write permission is removed for the owner. Because root ignores permission bits, the
        // immutable attribute is also set through chattr when the effective user is root. The lock
        // is then probed by creating a file. If that succeeds, the lock did not hold, so it is
        // undone and false is returned, and callers skip the test. Unlocking returns true without
        // probing.
        const QString folder = fx->dir.path();
        QFile::setPermissions(folder, on ? QFile::ReadOwner | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() == 0)
            QProcess::execute("chattr", {on ? "+i" : "-i", folder});
        if (!on)
            return true;
        QFile probe(at("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            lockFolder(false);
            return false;
        }
        return true;
    }
    // The ODBC box is set before the LAN box, and the path only after the LAN box, because
    // switching LAN on empties the path box, as newDialogFieldsAndKeys shows. OK is pressed
    // through bOK_Click, as the button would.
    void create(const QString& name, bool lan, bool odbc, const QString& path = QString())
    {
        nw()->show();
        nw()->iODBC->setValue(odbc);
        nw()->iConnect->setValue(lan);
        nw()->iDB->setText(name);
        if (lan)
            nw()->iPath->setText(path);
        nw()->bOK_Click();
    }

private slots:
    // A new Fixture for each slot, and its reset in cleanup, keep the program folder, windows and
    // messages from leaking between tests.
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup() { fx.reset(); }

    void pointerFileFirstField()
    {
        // The reader takes the first comma-separated field of the first line, trims blanks and
        // strips surrounding quotes. For example, " /srv/x.cdb , y\r\nz" gives "/srv/x.cdb", while
        // a quoted "/srv/a,b.cdb" keeps its comma.
        const QList<QPair<QByteArray, QString>> cases = {{"/srv/pos/Toko.cdb\r\n", "/srv/pos/Toko.cdb"},
                                                         {"  \"/srv/a b.cdb\" \r\n", "/srv/a b.cdb"},
                                                         {" /srv/x.cdb , y\r\nz\r\n", "/srv/x.cdb"},
                                                         {"\"/srv/a,b.cdb\",x\n", "/srv/a,b.cdb"}};
        for (const auto& [content, path] : cases) {
            writeFile(at("p.lan"), content);
            QCOMPARE(ReadLanPath(at("p.lan")), path);
        }
        // A pointer file that does not exist reads as an empty string rather than an error.
        QCOMPARE(ReadLanPath(at("none.lan")), QString());
    }

    void newRefusesNamesAndWritesNothing_data()
    {
        // Rows cover an empty name, blanks only, a parent-folder path, a double dot, and one row
        // per forbidden character. Each character row is named by its code; for example '/' gives
        // "char 47".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Nama Database belum diisi";
        QTest::newRow("blanks") << "   "
                                << "Nama Database belum diisi";
        QTest::newRow("out of the folder") << "../escape"
                                           << "tidak boleh";
        QTest::newRow("dots") << "x..y"
                              << "tidak boleh";
        // Tab, control character 1 and NUL are among the forbidden characters; the NUL is appended
        // as a QChar of its own.
        for (QChar c : QStringLiteral("/\\:*?\"<>|\t\x01") + QChar(0))
            QTest::addRow("char %d", c.unicode()) << QString("a") + c + "b"
                                                  << "tidak boleh";
    }
    void newRefusesNamesAndWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QStringList before = folder();
        // Kind 0 is a local database, 1 a LAN pointer, 2 an ODBC marker. The path is passed each
        // time but is used only when kind 1 sets the LAN box.
        for (int kind = 0; kind < 3; ++kind) {
            create(name, kind == 1, kind == 2, "/srv/x.cdb");
            warned(message);
            QVERIFY(nw()->isVisible());
        }
        QCOMPARE(folder(), before);
        // at("../escape" + ext) resolves beside the fixture folder, which is where an unchecked
        // "../escape" name would have landed.
        for (const char* ext : {".cdb", ".lan", ".mdbc"})
            QVERIFY(!QFile::exists(at(QStringLiteral("../escape") + QLatin1String(ext))));
    }

    void newFailuresLeaveNoFile()
    {
        // A folder named like the target makes the template copy fail, while the folder listing
        // already holds that name.
        QDir(fx->dir.path()).mkdir("Kafe.cdb"); // the copy cannot land
        const QStringList before = folder();
        create("Kafe", false, false);
        warned("tidak dapat dibuat");
        QCOMPARE(folder(), before);
        QVERIFY(nw()->isVisible());
        // On failure the typed name stays in the box, so the operator can correct it and press OK
        // again.
        QCOMPARE(nw()->iDB->Text(), QString("Kafe"));
        // Without the template, a local database cannot be made, and the warning names the missing
        // template file.
        QFile::remove(at("Empty.tdb"));
        create("Toko", false, false);
        warned("Empty.tdb");
        QVERIFY(!QFile::exists(at("Toko.cdb")));
        // Pointing ProgramFolder at a path that does not exist makes the LAN and ODBC kinds fail
        // too. The last check shows that creating neither one makes that folder.
        app().ProgramFolder = at("gone"); // a folder that takes no files
        create("Toko", true, false, "/srv/Toko.cdb");
        warned("tidak dapat dibuat");
        create("Toko", false, true);
        warned("tidak dapat dibuat");
        QVERIFY(!QFileInfo::exists(at("gone")));
    }

    void newCreatesEachKind()
    {
        // The blanks around the name are trimmed: "  Toko Baru " becomes "Toko Baru.cdb", a
        // byte-for-byte copy of the template holding one operator.
        create("  Toko Baru ", false, false);
        QCOMPARE(readFile(at("Toko Baru.cdb")), readFile(at("Empty.tdb")));
        QCOMPARE(rows(at("Toko Baru.cdb"), "operator"), 1);
        QVERIFY(!nw()->isVisible());
        create("Toko", true, false, "/srv/pos/Toko.cdb");
        QCOMPARE(readFile(at("Toko.lan")), QByteArray("/srv/pos/Toko.cdb\r\n"));
        // A path holding a comma is quoted, so it reads back whole.
        create("Koma", true, false, "/srv/a,b.cdb");
        QCOMPARE(readFile(at("Koma.lan")), QByteArray("\"/srv/a,b.cdb\"\r\n"));
        QCOMPARE(ReadLanPath(at("Koma.lan")), QStringLiteral("/srv/a,b.cdb"));
        // Both boxes: only the marker, without a word.
        fx->ui->clear();
        // With both boxes set, ODBC wins: an empty marker is written, no pointer file is made and
        // no message is shown.
        create("Server", true, true, "/srv/x.cdb");
        QCOMPARE(readFile(at("Server.mdbc")), QByteArray());
        QVERIFY(!QFile::exists(at("Server.lan")) && fx->ui->messages.isEmpty());
        // After success the name clears and the LAN box turns off, while the ODBC box keeps its
        // value of 1 for the next entry.
        QCOMPARE(nw()->iDB->Text(), QString());
        QCOMPARE(nw()->iConnect->Value(), 0);
        QCOMPARE(nw()->iODBC->Value(), 1);
        // The list names each kind by a suffix after the entry name; a local database has none.
        for (const char* e : {"Toko Baru", "Toko (LAN)", "Server (MySQL-ODBC)"})
            QVERIFY2(listed().contains(e), e);

        // Each kind tests only its own file.
        const QStringList before = folder();
        create("Toko Baru", false, false);
        warned("Database dengan Nama 'Toko Baru' sudah ada, coba dengan Nama lain");
        // The LAN "Toko" is refused because Toko.lan exists, even with a different path. The local
        // "Toko" that follows is accepted, since no Toko.cdb exists yet.
        create("Toko", true, false, "/other");
        warned("'Toko' sudah ada");
        QCOMPARE(folder(), before);
        create("Toko", false, false);
        QVERIFY(QFile::exists(at("Toko.cdb")));
    }

    // A marker holds its connection text: New with its name and the ODBC
    // kind is refused as the other kinds are, and the marker stays whole.
    void newOdbcNeverOverwritesAMarker()
    {
        const QByteArray text = "DRIVER={MariaDB Unicode};SERVER=db.example;DATABASE=toko;UID=kasir;PWD=rahasia";
        writeFile(at("Toko.mdbc"), text);
        // An empty marker still names an entry, so its name must be refused like any other.
        writeFile(at("Kosong.mdbc"), QByteArray()); // a data source of odbc.ini: an entry too
        const QStringList before = folder();
        for (const char* name : {"Toko", "Kosong"}) {
            fx->ui->clear();
            create(name, false, true);
            warned(QStringLiteral("Database dengan Nama '%1' sudah ada, coba dengan Nama lain").arg(name));
            QVERIFY(nw()->isVisible());
        }
        // With both boxes set the ODBC kind is taken, so it meets the existing marker and is
        // refused.
        create("Toko", true, true, "/srv/x.cdb");
        warned("'Toko' sudah ada");
        QCOMPARE(readFile(at("Toko.mdbc")), text);
        QCOMPARE(readFile(at("Kosong.mdbc")), QByteArray());
        QCOMPARE(folder(), before);
        // A local entry of the same name is another kind's file.
        create("Toko", false, false);
        QVERIFY(QFile::exists(at("Toko.cdb")));
        QCOMPARE(readFile(at("Toko.mdbc")), text);
    }

    void newDialogFieldsAndKeys()
    {
        fNew* f = nw();
        f->iDB->setText("Toko");
        // With LAN off, the path box shows the program-folder file for the typed name and is
        // disabled along with the connect button.
        QCOMPARE(f->iPath->Text(), app().programFile("Toko.cdb"));
        QVERIFY(!f->iPath->isEnabled() && !f->bConnect->isEnabled());
        f->iConnect->setValue(1);
        QCOMPARE(f->iPath->Text(), QString());
        QVERIFY(f->iPath->isEnabled() && f->bConnect->isEnabled());
        // A folder and a missing file each fail the connection test; only the sample database
        // passes. Each click adds one prompt, in order.
        for (const QString& p : {fx->dir.path(), at("none.cdb"), sample()}) {
            f->iPath->setText(p);
            f->bConnect_Click();
        }
        QCOMPARE(fx->ui->prompts(),
                 (QStringList{"Koneksi Database gagal", "Koneksi Database gagal", "Koneksi Database berhasil"}));
        f->iConnect->setValue(0);
        QCOMPARE(f->iPath->Text(), app().programFile("Toko.cdb"));

        fx->ui->scripts["fNew"] = [&](platform::Form*) {
            f->iDB->setText("");
            f->iDB->setFocus();
            // "toko kopi" typed and confirmed with Return is saved as "Toko Kopi.cdb", so each
            // word of the name gets a capital letter.
            QTest::keyClicks(f->iDB, "toko kopi");
            press(Qt::Key_Return);
        };
        f->ShowModal();
        QVERIFY(QFile::exists(at("Toko Kopi.cdb")));
        // Esc and the close box clear and hide; the window stays loaded.
        for (bool closeBox : {false, true}) {
            // The two passes differ only in how the window is left; both must clear the name, turn
            // LAN off and hide the window without unloading it.
            fx->ui->scripts["fNew"] = [&](platform::Form*) {
                f->iConnect->setValue(1);
                f->iDB->setText("Sisa");
                // The void cast gives both branches type void, since close() returns bool while
                // press returns nothing.
                closeBox ? void(f->close()) : press(Qt::Key_Escape);
                QVERIFY(!f->isVisible());
            };
            f->ShowModal();
            QCOMPARE(f->iDB->Text(), QString());
            QCOMPARE(f->iConnect->Value(), 0);
            QVERIFY(!f->isUnloaded());
        }
    }

    void backupLandsInACdbFile()
    {
        // Backups copy the active database, so its row counts are what each copy must match.
        logIn("Velmont Cafe & Resto", sample());
        const int items = rows(sample(), "saleitems");
        QDir(fx->dir.path()).mkdir("out");
        const QString out = at("out/copy");
        // What a killed backup left goes with the next backup to that name.
        for (const char* left : {"out/.copy.cdb.0f.tmp", "out/.copy.cdb.0f.tmp-journal"})
            writeFile(at(left), "x");
        // Three file answers are queued for three clicks. "out/copy" gets ".cdb"; "copy2.cdb"
        // already ends in it and gets nothing more; "copy.CDB" is not taken as that ending and
        // becomes "copy.CDB.cdb".
        fx->ui->fileAnswers = {out, out + "2.cdb", out + ".CDB"};
        db()->bBackup_Click();
        // The filename box shows the chosen name without its ".cdb" ending.
        QCOMPARE(db()->iFilename->Text(), out);
        db()->bBackup_Click();
        QCOMPARE(db()->iFilename->Text(), out + "2");
        db()->bBackup_Click();
        // Listing with hidden files shows that the planted temporary and journal files are gone
        // after the backups.
        const QStringList made = QDir(at("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(made, (QStringList{"copy.CDB.cdb", "copy.cdb", "copy2.cdb"}));
        for (const QString& name : made)
            QCOMPARE(rows(at("out/" + name), "saleitems"), items);
        QCOMPARE(fx->ui->prompts().count("Backup Database sukses"), 3);
        activeIsOpenOn(sample());

        // Over an earlier backup whose name the dialog was not asked about
        // (the ending comes after it): asked first; Cancel writes nothing.
        app().DbConn().Execute("delete from saleitems");
        fx->ui->clear();
        // The dialog answer "out/copy" maps to copy.cdb, which already exists and was never the
        // name shown in the dialog, so a question comes first. Cancel keeps the old copy with its
        // rows; OK then overwrites it with the emptied table.
        fx->ui->fileAnswers = {out, out};
        fx->ui->answers = {platform::MsgCancel, platform::MsgOK};
        db()->bBackup_Click();
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.first().kind, MsgKind::Question);
        QVERIFY(fx->ui->lastPrompt().contains(QDir::toNativeSeparators(out + ".cdb")));
        QCOMPARE(rows(out + ".cdb", "saleitems"), items);
        db()->bBackup_Click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Backup Database sukses"));
        QCOMPARE(rows(out + ".cdb", "saleitems"), 0);
        QCOMPARE(QDir(at("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name), made);

        // A copy that fails: said so, and the active database stays open.
        fx->ui->fileAnswers = {at("no/such/folder/copy")};
        db()->bBackup_Click();
        QCOMPARE(fx->ui->messages.last().kind, MsgKind::Warning);
        QVERIFY(fx->ui->lastPrompt().contains("gagal"));
        QVERIFY(!fx->ui->lastPrompt().contains("sukses"));
        activeIsOpenOn(sample());
    }

    void restoreAndItsRefusals()
    {
        logIn("Velmont Cafe & Resto", sample());
        const QByteArray original = readFile(sample());
        writeFile(at("notes.cdb"), "not a database\n");
        // The two copies of the template start out equal; one then loses its operator table, so it
        // is a database of the right shape that nobody could log into.
        for (const char* copy : {"nooperator.cdb", "fresh.cdb"})
            QFile::copy(at("Empty.tdb"), at(copy));
        {
            platform::DbConnection c;
            c.Open(at("nooperator.cdb"));
            c.Execute("drop table operator");
        }
        const QStringList before = folder();
        // Backup onto the active file, with or without its ending; restore
        // from it, from a text file, from a database without operators.
        fx->ui->fileAnswers = {sample(), sample().chopped(4), sample(), at("notes.cdb"), at("nooperator.cdb")};
        for (int i = 0; i < 5; ++i) {
            i < 2 ? db()->bBackup_Click() : db()->bRestore_Click();
            QCOMPARE(fx->ui->messages.last().kind, MsgKind::Warning);
            QVERIFY(!fx->ui->lastPrompt().contains("sukses"));
        }
        // Cancelled file dialogs, a declined question.
        fx->ui->clear();
        // Empty answers stand for cancelled file dialogs. Only the third click reaches the
        // confirming question, and Cancel there makes it the one recorded message.
        fx->ui->fileAnswers = {"", "", at("fresh.cdb")};
        fx->ui->answers = {platform::MsgCancel};
        db()->bBackup_Click();
        db()->bRestore_Click();
        db()->bRestore_Click();
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(readFile(sample()), original);
        QCOMPARE(folder(), before);
        activeIsOpenOn(sample());
        // A good file replaces the data; nothing else is left in the folder.
        fx->ui->fileAnswers = {at("fresh.cdb")};
        fx->ui->answers = {platform::MsgOK};
        db()->bRestore_Click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Restore Database sukses"));
        // The restored template has no sales rows, and SetConfig on the next line still works on
        // the same connection.
        QCOMPARE(mMain::GetValue("select count(*) from saleitems").toInt(), 0);
        mMain::SetConfig("Company", "Baru");
        activeIsOpenOn(sample());
        // An unchanged listing shows that fresh.cdb was copied in, not moved, and that no
        // temporary file is left behind.
        QCOMPARE(folder(), before);
        // An ODBC entry has no file: refused before any file dialog.
        app().DbEntry = "Server (MySQL-ODBC)";
        fx->ui->fileFilters.clear();
        db()->bBackup_Click();
        warned("ODBC");
        db()->bRestore_Click();
        warned("ODBC");
        // fileFilters stays empty, so neither click reached a file dialog.
        QVERIFY(fx->ui->fileFilters.isEmpty());
    }

    void lanEntryWorksOnTheSharedFile()
    {
        const QString shared = sharedEntry("Cabang");
        const QByteArray pointer = readFile(at("Cabang.lan"));
        logIn("Cabang (LAN)", shared);
        // The config row written here must appear in the backup, which shows the copy was taken
        // from the shared file and not from a local one.
        mMain::SetConfig("Where", "shared");
        QFile::copy(at("Empty.tdb"), at("fresh.cdb"));
        fx->ui->fileAnswers = {at("lan"), at("fresh.cdb")};
        db()->bBackup_Click();
        QCOMPARE(rows(at("lan.cdb"), "config where `key`='Where'"), 1);
        fx->ui->answers = {platform::MsgOK};
        db()->bRestore_Click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Restore Database sukses"));
        QCOMPARE(rows(shared, "saleitems"), 0);
        // Restore replaces the data in the shared file; the pointer file keeps its exact bytes.
        QCOMPARE(readFile(at("Cabang.lan")), pointer);
        activeIsOpenOn(shared);
    }

    void dropDeletesOnlyTheEntrysFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("gone");
        // Each row gives the entry as listed and the one file that must go. In the bracket row
        // only the last bracket is the kind suffix, so "Toko (Baru).lan" goes and "Toko.lan"
        // stays.
        QTest::newRow("plain") << "Toko"
                               << "Toko.cdb";
        QTest::newRow("pointer") << "Toko (LAN)"
                                 << "Toko.lan";
        QTest::newRow("odbc") << "Toko (MySQL-ODBC)"
                              << "Toko.mdbc";
        QTest::newRow("bracket in the name") << "Toko (Baru) (LAN)"
                                             << "Toko (Baru).lan";
    }
    void dropDeletesOnlyTheEntrysFile()
    {
        QFETCH(QString, entry);
        QFETCH(QString, gone);
        // Every kind's file exists for both names, so the drop must choose by the entry's kind and
        // full name. Both pointers share one database, which must survive.
        const QString shared = sharedEntry("Toko");
        sharedEntry("Toko (Baru)");
        QFile::copy(at("Empty.tdb"), at("Toko.cdb"));
        writeFile(at("Toko.mdbc"), "");
        QStringList expected = folder();
        expected.removeOne(gone);
        // Plain entries open their own .cdb, pointer entries open the shared file, and an ODBC
        // entry opens nothing.
        logIn(entry, gone.endsWith(".cdb") ? at(gone) : gone.endsWith(".lan") ? shared : QString());
        fMain* m = fx->main;
        // MenuControl is set to the ledger button so that the MenuKey check at the end can see
        // which menu the drop leaves recorded.
        app().MenuControl = m->bLedger;
        m->TabActive(m->bDB);
        fx->ui->answers = {platform::MsgCancel};
        // Declining the question leaves the file and the session as they were; the running clock
        // shows no logout happened.
        db()->bDrop_Click();
        QVERIFY(QFile::exists(at(gone)) && m->tClock->Enabled());

        fx->ui->scripts["fDB"] = [this](platform::Form*) {
            // Focus starts on the close button, so a stray Return closes the window rather than
            // dropping the database.
            QCOMPARE(db()->focusWidget(), static_cast<QWidget*>(db()->bClose));
            db()->bDrop->click();
        };
        fx->ui->answers = {platform::MsgOK};
        db()->ShowModal();
        QCOMPARE(folder(), expected);
        // The shared database still opens with its rows, so dropping a pointer deletes only the
        // pointer.
        QCOMPARE(rows(shared, "operator"), 2);
        QVERIFY(!listed().contains(entry));
        QCOMPARE(m->Caption(), QString("Orvanta 2011 - Login"));
        QVERIFY(!m->tClock->Enabled() && !m->tCount->Enabled() && !app().hasDbConn());
        QVERIFY(m->pLogin->isVisible() && m->pcLogo->isVisible());
        QVERIFY(!db()->isVisible() && !db()->isUnloaded());
        QCOMPARE(app().MenuKey, QString("Ledger"));
        // QTRY_COMPARE waits, since focus reaches the username box only after events are
        // processed.
        QTRY_COMPARE(m->focusWidget(), static_cast<QWidget*>(m->iUsername));
    }

    void settingsLoadSaveAndEnterChain()
    {
        logIn("Velmont Cafe & Resto", sample());
        // Deleting the Port row checks that a missing key loads as an empty box. A Warehouse value
        // of "ya" is not a whole number, so its box shows off.
        app().DbConn().Execute("delete from config where `key`='Port'");
        mMain::SetConfig("Warehouse", "ya");
        fSetting* f = st();
        QList<QWidget*> walk;
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            QCOMPARE(f->iCompany->Text(), QString("Velmont Cafe & Resto"));
            QCOMPARE(f->iMessage3->Text(), QString("Sampai Jumpa Kembali"));
            QCOMPARE(f->iPort->Text(), QString());
            QCOMPARE(f->iWarehouse->Value(), 0);
            f->iAddress->setText("");
            // "jl. baru" typed here is stored as "Jl. Baru": each word gets a capital letter, as
            // names in the New window do.
            QTest::keyClicks(f->iAddress, "jl. baru");
            f->iCompany->setFocus();
            // Return moves focus field by field; seven presses from Company end on Port, with the
            // last Return leaving Port.
            for (int i = 0; i < 7; ++i) {
                walk << QApplication::focusWidget();
                press(Qt::Key_Return);
            }
        };
        f->ShowModal();
        QCOMPARE(walk, (QList<QWidget*>{f->iCompany, f->iAddress, f->iPhone, f->iMessage1, f->iMessage2, f->iMessage3,
                                        f->iPort}));
        QCOMPARE(fx->ui->lastPrompt(), QString("Setting telah tersimpan"));
        QCOMPARE(mMain::GetConfig("Address"), QString("Jl. Baru"));
        // Saving writes every key: the missing Port comes back as an empty value, and Warehouse is
        // written as "0".
        QCOMPARE(mMain::GetConfig("Port"), QString());
        QCOMPARE(mMain::GetConfig("Warehouse"), QString("0"));

        // Every showing reloads; a typed port stays as typed; saving twice
        // adds no rows; unsaved edits are gone at the next showing.
        mMain::SetConfig("Company", "Velmont");
        mMain::SetConfig("Warehouse", "1");
        const QString port = "\\\\kasir\\Epson TM";
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            QCOMPARE(f->iCompany->Text(), QString("Velmont"));
            QCOMPARE(f->iWarehouse->Value(), 1);
            // The port box is edited through its line edit, as a typed value rather than a picked
            // item, and keeps the backslashes as typed.
            QTest::keyClicks(f->iPort->lineEdit(), port);
            f->bSave->click();
            f->bSave->click();
            f->iCompany->setText("Unsaved");
            press(Qt::Key_Escape);
        };
        f->ShowModal();
        QCOMPARE(mMain::GetConfig("Port"), port);
        // count(*) minus the number of distinct keys is 0 only when no key has two rows, so a
        // second save updates and does not insert.
        QCOMPARE(mMain::GetValue("select count(*) - count(distinct `key`) from config").toInt(), 0);
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            QCOMPARE(f->iCompany->Text(), QString("Velmont"));
            QCOMPARE(f->iPort->Text(), port);
        };
        f->ShowModal();
        QVERIFY(!f->isVisible() && !f->isUnloaded());

        // The box reads the setting as the login does: any whole number but
        // 0 is on; a text that only looks like a number to a lax reader is
        // off.
        QList<int> shown;
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            shown << f->iWarehouse->Value();
            press(Qt::Key_Escape);
        };
        // Traced values: "2" shows on, "0.4" off, "0.5" on, "nan" off, "1e3" off, and " 1 " with
        // blanks on.
        for (const char* stored : {"2", "0.4", "0.5", "nan", "1e3", " 1 "}) {
            mMain::SetConfig("Warehouse", stored);
            f->ShowModal();
        }
        QCOMPARE(shown, (QList<int>{1, 0, 1, 0, 0, 1}));
        mMain::SetConfig("Warehouse", "1");

        // A save that fails on its seventh key changes none of the eight.
        app().DbConn().Execute("create trigger noport before update on config when new.`key`='Port' "
                               "begin select raise(abort, 'read-only'); end");
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            f->iCompany->setText("Toko O'Baru");
            f->iPort->setText("LPT2");
            f->bSave->click();
            // The engine's words go to the log; the operator reads that
            // nothing of the save was kept.
            QVERIFY2(fx->ui->lastPrompt().contains("Perubahan ini tidak tersimpan"), qPrintable(fx->ui->lastPrompt()));
            QVERIFY(!fx->ui->lastPrompt().contains("read-only"));
            QVERIFY(fx->log().contains("read-only"));
            QCOMPARE(fx->ui->messages.last().kind, MsgKind::Warning);
        };
        f->ShowModal();
        QCOMPARE(mMain::GetConfig("Company"), QString("Velmont"));
        QCOMPARE(mMain::GetConfig("Port"), port);
        app().DbConn().Execute("drop trigger noport");
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            f->iCompany->setText("Toko O'Baru");
            f->bSave->click();
        };
        // The save that follows, without the trigger, stores the apostrophe-free "Toko OBaru", so
        // a quote in a setting is removed, not kept.
        f->ShowModal();
        QCOMPARE(mMain::GetConfig("Company"), QString("Toko OBaru"));
    }

    // Another workstation writes, or commits, while this one backs up: the
    // session keeps its connection whatever happens to the copy.
    void backupBesideAnotherWorkstation()
    {
        logIn("Velmont Cafe & Resto", sample());
        QDir(fx->dir.path()).mkdir("out");
        Workstation other(sample());
        // "begin immediate" takes the write lock and holds an uncommitted row, which the backup
        // must not copy.
        QVERIFY(other.exec("begin immediate"));
        QVERIFY(other.exec("insert into config values('Pending', '1')"));
        fx->ui->fileAnswers = {at("out/while-writing")};
        db()->bBackup_Click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Backup Database sukses"));
        QCOMPARE(rows(at("out/while-writing.cdb"), "config where `key`='Pending'"), 0);
        activeIsOpenOn(sample());

        QVERIFY(other.exec("commit"));
        // An exclusive transaction blocks even reading, so this backup can only fail busy. No file
        // is left in out beyond the first copy.
        QVERIFY(other.exec("begin exclusive"));
        fx->ui->fileAnswers = {at("out/while-committing")};
        db()->bBackup_Click();
        warned(kBusyText);
        QVERIFY(!fx->ui->lastPrompt().contains("SQL"));
        QCOMPARE(QDir(at("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"while-writing.cdb"});
        QVERIFY(app().hasDbConn() && app().DbConn().isOpen());
        QVERIFY(other.exec("rollback"));
        activeIsOpenOn(sample());
        // The row committed before the exclusive transaction is still visible through the
        // session's own connection.
        QCOMPARE(mMain::GetConfig("Pending"), QString("1"));
    }

    // A restore never pulls the file from under a workstation that writes;
    // once that one is done, it goes into the open database.
    void restoreGivesWayToAWorkstationWriting()
    {
        logIn("Velmont Cafe & Resto", sample());
        QFile::copy(at("Empty.tdb"), at("fresh.cdb"));
        const QStringList before = folder();
        {
            // The writing workstation lives in this block, so its connection closes once it has
            // committed, before the next restore.
            Workstation other(sample());
            QVERIFY(other.exec("begin immediate"));
            QVERIFY(other.exec("insert into config values('Pending', '1')"));
            fx->ui->fileAnswers = {at("fresh.cdb")};
            fx->ui->answers = {platform::MsgOK};
            db()->bRestore_Click();
            warned(kBusyText);
            QVERIFY(!fx->ui->prompts().contains("Restore Database sukses"));
            QVERIFY(other.exec("commit"));
        }
        QCOMPARE(rows(sample(), "config where `key`='Pending'"), 1);
        activeIsOpenOn(sample());

        // An idle connection, open but outside a transaction, does not stop the restore, and
        // afterwards it reads the restored content, showing the data went into the same file.
        Workstation idle(sample());
        QVERIFY(idle.value("select count(*) from saleitems").toInt() > 0);
        fx->ui->fileAnswers = {at("fresh.cdb")};
        fx->ui->answers = {platform::MsgOK};
        db()->bRestore_Click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Restore Database sukses"));
        QCOMPARE(mMain::GetValue("select count(*) from saleitems").toInt(), 0);
        QCOMPARE(idle.value("select count(*) from saleitems").toInt(), 0);
        QCOMPARE(rows(sample(), "config where `key`='Pending'"), 0);
        QCOMPARE(folder(), before);
    }

    void restoreTakesOnlyADatabaseOfThisProgram_data()
    {
        // Each row lists the SQL that makes the foreign or altered database and the text the
        // warning must contain.
        QTest::addColumn<QStringList>("make");
        QTest::addColumn<QString>("missing");
        QTest::newRow("foreign operator and config")
            << QStringList{"create table operator (name text, pass text)", "create table config (k text, v text)"}
            << "operator.username";
        QTest::newRow("journal without a column")
            << QStringList{"drop index cash_debit_credit", "alter table cash drop column Credit"} << "cash.credit";
        QTest::newRow("no stock table") << QStringList{"drop table stock"} << "stock";
        QTest::newRow("later edition") << QStringList{"pragma application_id = 1330796110", "pragma user_version = 99"}
                                       << "versi program yang lebih baru";
    }
    void restoreTakesOnlyADatabaseOfThisProgram()
    {
        QFETCH(QStringList, make);
        QFETCH(QString, missing);
        logIn("Velmont Cafe & Resto", sample());
        const QByteArray original = readFile(sample());
        // Rows that start with "create" build from an empty file; the others alter a copy of the
        // sample.
        if (make.first().startsWith("create"))
            writeFile(at("other.cdb"), QByteArray());
        else
            QFile::copy(sample(), at("other.cdb"));
        {
            // Scoped so that the maker's connection closes before the restore reads the file.
            Workstation maker(at("other.cdb"));
            for (const QString& sql : make)
                QVERIFY2(maker.exec(sql), qPrintable(sql));
        }
        fx->ui->fileAnswers = {at("other.cdb")};
        fx->ui->answers = {platform::MsgOK};
        db()->bRestore_Click();
        warned(missing);
        QCOMPARE(readFile(sample()), original);
        activeIsOpenOn(sample());
    }

    // Locked by another workstation: told once, in words, and the windows
    // stay usable; a busy restore file is not called "not a database".
    void busyDatabaseToldOnceInWords()
    {
        logIn("Velmont Cafe & Resto", sample());
        QFile::copy(at("Empty.tdb"), at("fresh.cdb"));
        {
            // The restore source itself is locked exclusively, so reading it fails busy. The
            // wording must be the busy text, not the not-a-database text.
            Workstation restoreFile(at("fresh.cdb"));
            QVERIFY(restoreFile.exec("begin exclusive"));
            fx->ui->fileAnswers = {at("fresh.cdb")};
            db()->bRestore_Click();
            QCOMPARE(fx->ui->messages.size(), 1);
            warned(kBusyText);
            QVERIFY(!fx->ui->lastPrompt().contains("bukan"));
        }
        Workstation other(sample());
        QVERIFY(other.exec("begin exclusive"));
        // With the active file locked, each window shows exactly one message when it loads, stays
        // usable, and gives exactly one more for its Save. The user window's Save with an empty
        // name gives the "belum diisi" text, so either text is accepted below.
        for (platform::Form* window : QList<platform::Form*>{us(), st()}) {
            fx->ui->clear();
            bool usable = false;
            // The script is keyed by the window's object name, the same key ShowModal looks up.
            fx->ui->scripts[window->objectName()] = [&](platform::Form* f) {
                usable = f->isVisible() && f->isEnabled();
                QCOMPARE(fx->ui->messages.size(), 1);
                fx->ui->clear();
                QTest::mouseClick(window == us() ? static_cast<QWidget*>(us()->bSave) : st()->bSave, Qt::LeftButton);
                QCOMPARE(fx->ui->messages.size(), 1);
                press(Qt::Key_Escape);
            };
            window->ShowModal();
            QVERIFY(usable);
            QVERIFY(!window->isVisible());
            for (const RecordedMessage& m : fx->ui->messages) {
                QVERIFY2(m.prompt.contains(kBusyText) || m.prompt.contains("belum diisi"), qPrintable(m.prompt));
                QVERIFY2(!m.prompt.contains("SQL"), qPrintable(m.prompt));
            }
        }
    }

    // A file this workstation may only read: saving says so in words.
    void readOnlyDatabaseSaysItCannotBeWritten()
    {
        logIn("Velmont Cafe & Resto", QString());
        // The second argument to Open is true here, unlike a normal login; both windows' saves
        // then warn with the read-only text.
        app().DbConn().Open(sample(), true);
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            st()->iCompany->setText("Baru");
            QTest::mouseClick(st()->bSave, Qt::LeftButton);
            press(Qt::Key_Escape);
        };
        st()->ShowModal();
        fx->ui->scripts["fUser"] = [&](platform::Form*) {
            us()->iUsername->setText("Budi");
            us()->iPassword->setText("rahasia");
            QTest::mouseClick(us()->bSave, Qt::LeftButton);
            press(Qt::Key_Escape);
        };
        us()->ShowModal();
        QCOMPARE(fx->ui->messages.size(), 2);
        for (const RecordedMessage& m : fx->ui->messages) {
            QVERIFY2(m.prompt.contains(kReadOnlyText) && !m.prompt.contains("SQL"), qPrintable(m.prompt));
            QCOMPARE(m.kind, MsgKind::Warning);
        }
        QCOMPARE(mMain::GetConfig("Company"), QString("Velmont Cafe & Resto"));

        // The file may be written, its folder takes no journal.
        app().DbConn().Open(sample());
        if (!lockFolder(true))
            QSKIP("this machine cannot make a folder read-only");
        fx->ui->clear();
        // The fSetting script set above still runs, so this showing saves "Baru" again, now
        // against a writable file in a folder that takes no new files.
        st()->ShowModal();
        lockFolder(false);
        QCOMPARE(fx->ui->messages.size(), 1);
        QVERIFY2(fx->ui->lastPrompt().contains(kReadOnlyText), qPrintable(fx->ui->lastPrompt()));
        QCOMPARE(mMain::GetConfig("Company"), QString("Velmont Cafe & Resto"));
    }

    // What the users window must not store: a name that is blank once stored,
    // a password whose stored form the database cannot keep, and the last
    // `user` right taken away.
    void usersWindowRefusesWhatWouldLockOperatorsOut()
    {
        logIn("Velmont Cafe & Resto", sample());
        fUser* u = us();
        // Return after the name moves to the password and loads that operator's row, so the
        // password and right set afterwards overwrite the loaded values.
        const auto save = [&](const QString& name, const QString& password, int userRight) {
            fx->ui->clear();
            fx->ui->scripts["fUser"] = [&](platform::Form*) {
                u->iUsername->setText(name);
                press(Qt::Key_Return); // on to the password: the operator's row is loaded
                u->iPassword->setText(password);
                u->iUser->setValue(userRight);
                QTest::mouseClick(u->bSave, Qt::LeftButton);
                press(Qt::Key_Escape);
            };
            u->ShowModal();
        };
        const QString operators = "select group_concat(username || ':' || `user`, ' ') from operator";
        const QString before = mMain::GetValue(operators).toString();
        // "'''" and " ' " both become blank once quotes are removed and blanks trimmed, so each is
        // refused as an empty name.
        save("'''", "x", 1);
        warned("Username belum diisi");
        save(" ' ", "x", 1);
        warned("Username belum diisi");
        // Each of these three passwords is refused with a warning that leaves out the engine's SQL
        // wording, and the operator table is left unchanged.
        for (const QString& password : {QString("caf\u00ff"), QString("\u0178"), QString("k\u0101sir")}) {
            save("Budi", password, 0);
            warned("Password tidak boleh");
            QVERIFY(!fx->ui->lastPrompt().contains("SQL"));
        }
        QCOMPARE(mMain::GetValue(operators).toString(), before);
        // Admin is the one operator with the `user` right: saving it without
        // the right is refused as deleting it is, and allowed once another
        // operator holds the right.
        save("Admin", "admin", 0);
        warned("satu-satunya");
        QCOMPARE(mMain::GetValue(operators).toString(), before);
        fx->ui->answers = {platform::MsgOK};
        fx->ui->scripts["fUser"] = [&](platform::Form*) {
            u->iUsername->setText("Admin");
            QTest::mouseClick(u->bDelete, Qt::LeftButton);
            press(Qt::Key_Escape);
        };
        u->ShowModal();
        warned("satu-satunya");
        // Once Kasir holds the `user` right, Admin may lose it.
        save("Kasir", "kasir", 1);
        save("Admin", "admin", 0);
        QCOMPARE(fx->ui->lastPrompt(), QString("User telah tersimpan"));
        QCOMPARE(mMain::GetValue(operators).toString(), QString("Admin:0 Kasir:1"));
        // A password with characters past the ASCII range that do have a
        // stored form keeps them.
        save("Kasir", "Caf\u00e9 \u00d8", 1);
        QCOMPARE(fx->ui->lastPrompt(), QString("User telah tersimpan"));
        // The expected stored form is made from the lowercased text, so "Café Ø" is stored as the
        // form of "café ø".
        QCOMPARE(mMain::GetValue("select password from operator where username='Kasir'").toString(),
                 mMain::PasswordForm("caf\u00e9 \u00f8"));
    }

    // The users and settings windows after another till's save write only
    // what the operator changed; an operator deleted there stays deleted; a
    // name with blanks around it logs in; a port naming the database file
    // is refused; the ledger hears of the warehouse setting at once.
    void formsAfterAnotherTill()
    {
        fx->login("Velmont Cafe & Resto", "Admin", "admin");
        // The spy counts settingsChanged across both saves below, which must come to exactly one
        // emission.
        QSignalSpy changed(app().Session(), &ShopSession::settingsChanged);
        fx->main->bLedger_Click();
        const platform::ListBox* report = dynamic_cast<LedgerPanelView*>(fx->main->ledgerPanel())->liLedger;
        // The length of the report's first line is kept so that a change right after the settings
        // save can be seen without reopening the ledger.
        const qsizetype heading = report->List(0).size();
        Workstation other(sample());
        fx->ui->scripts["fUser"] = [&](platform::Form*) {
            for (const char* meanwhile : {"update operator set master=0 where username='Kasir'",
                                          "delete from operator where username='Kasir'"}) {
                us()->iUsername->setText("Kasir");
                QVERIFY(other.exec(meanwhile));
                us()->iLedger->setValue(1);
                us()->bSave->click();
                QCOMPARE(mMain::GetValue("select master from operator where username='Kasir'").toInt(), 0);
            }
            warned("User 'Kasir' sudah tidak ada");
            us()->iUsername->setText(" kasir dua ");
            us()->iPassword->setText("dua");
            us()->bSave->click();
        };
        us()->ShowModal();
        QCOMPARE(rowsOf("select username from operator"), QStringList({"Admin", "kasir dua"}));
        fx->ui->scripts["fSetting"] = [&](platform::Form*) {
            // The other till changes Port mid-showing; this window changes only Warehouse and
            // saves twice, so COM2 must survive.
            QVERIFY(other.exec("update config set setting='COM2' where `key`='Port'"));
            st()->iWarehouse->setValue(0);
            st()->bSave->click();
            st()->bSave->click();
            // A port naming the active database file is refused with a warning, and nothing is
            // saved by that click.
            st()->iPort->setText(app().DbConn().path());
            st()->bSave->click();
            warned("file database");
        };
        st()->ShowModal();
        QCOMPARE(rowsOf("select setting from config where `key` in ('Port', 'Warehouse') order by `key`"),
                 QStringList({"COM2", "0"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(report->List(0).size(), heading - 13);
        fx->ui->answers = {platform::MsgOK};
        fx->main->bLogout_Click();
        fx->login("Velmont Cafe & Resto", "kasir dua", "dua");
        // "kasir dua" is shown as "Kasir dua", though the row is stored with a lowercase name and
        // the login was typed in lowercase.
        QCOMPARE(app().CurrentUser, QString("Kasir dua"));
    }

    void pointerPathsReadBackExactly_data()
    {
        QTest::addColumn<QString>("path");
        // These cover every case the reader treats specially: a comma, a quote, a quote followed
        // by a comma, a fully quoted path, blanks at both ends, and a share path holding a comma
        // and blanks.
        QTest::newRow("plain") << "/srv/pos/Toko.cdb";
        QTest::newRow("comma") << "/srv/a,b.cdb";
        QTest::newRow("quote") << "/srv/a\"b.cdb";
        QTest::newRow("quote then comma") << "/srv/a\",b.cdb";
        QTest::newRow("quoted whole") << "\"/srv/q.cdb\"";
        QTest::newRow("blank at the ends") << " /srv/x.cdb ";
        QTest::newRow("windows share") << "\\\\server\\data\\Toko, Pusat.cdb";
    }
    void pointerPathsReadBackExactly()
    {
        QFETCH(QString, path);
        // Since the reader trims and unquotes, only a writer that quotes or escapes each of these
        // can give back the exact path.
        create("Toko", true, false, path);
        QVERIFY2(QFile::exists(at("Toko.lan")), qPrintable(fx->ui->lastPrompt()));
        QCOMPARE(ReadLanPath(at("Toko.lan")), path);
    }

    void newRefusesPointerWithoutPathAndLookAlikeNames()
    {
        const QStringList before = folder();
        // Empty and blank paths for a LAN entry are both refused before any file is written.
        create("Kosong", true, false, "");
        warned("Lokasi Database belum diisi");
        create("Kosong", true, false, "   ");
        warned("Lokasi Database belum diisi");
        for (const QString& name :
             {QString("Toko\u200b"), QString("Toko\u202eokoT"), QString("To\u00a0ko"), QString("Toko\u2028")}) {
            create(name, false, false);
            warned("tidak terlihat");
        }
        QCOMPARE(folder(), before);
    }

    // A drop that cannot delete the entry's file says so while the session
    // goes on, rather than logging out first.
    void dropInAFolderThatCannotBeWritten()
    {
        QFile::copy(at("Empty.tdb"), at("Toko.cdb"));
        logIn("Toko", at("Toko.cdb"));
        if (!lockFolder(true))
            QSKIP("this machine cannot make a folder read-only");
        fx->ui->answers = {platform::MsgOK};
        // The drop is answered OK, but deleting from the locked folder fails. The two messages are
        // the question and the warning, and the main window keeps its session.
        db()->bDrop_Click();
        lockFolder(false);
        QCOMPARE(fx->ui->messages.size(), 2);
        warned("tidak dapat dihapus");
        QVERIFY(QFile::exists(at("Toko.cdb")));
        QVERIFY(fx->main->pLogin->isHidden() && fx->main->tClock->Enabled());
        activeIsOpenOn(at("Toko.cdb"));
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need. The moc include is required because the
// Q_OBJECT class sits in this .cpp file.
QTEST_MAIN(TestManage)
#include "tst_manage.moc"
