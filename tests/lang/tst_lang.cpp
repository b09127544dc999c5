// Languages: the language box, the remembered choice, lookups and captions.
#include "core/mmain.h"
#include "data/spreadsheet.h"
#include "lang/mlang.h"
#include "platform/form.h"
#include "shell/fmain.h"
#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Turns each CRLF into a single LF, so that texts read from files and controls compare the same
// whatever line endings they carry; "a\r\nb" becomes "a\nb".
QString lines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The control kind a row's section writes to.
bool fits(const QWidget* w, const mLang::CaptionRow& row)
{
    // A null widget gives an empty class name, so it matches no kind. Text-property rows must land
    // on a MemoBox. Otherwise MENU rows need a Label, BUTTON rows a WanButton and CHECK rows a
    // CheckBox, and any other section (CAPTION) a Label or Frame.
    const QByteArray s(row.section), kind(w ? w->metaObject()->className() : "");
    if (row.property == mLang::Property::Text)
        return kind == "platform::MemoBox";
    return s == "MENU"     ? kind == "platform::Label"
           : s == "BUTTON" ? kind == "platform::WanButton"
           : s == "CHECK"  ? kind == "platform::CheckBox"
                           : kind == "platform::Label" || kind == "platform::Frame";
}

QString shown(const QWidget* w)
{
    // Reads the property that holds the visible words: title for group boxes, plainText for plain
    // text edits, text for everything else. The result is line-normalised.
    const char* property = w->inherits("QGroupBox") ? "title" : w->inherits("QPlainTextEdit") ? "plainText" : "text";
    return lines(w->property(property).toString());
}

// A database file made by the statements; false when one is refused.
bool makeDatabase(const QString& path, std::initializer_list<const char*> statements)
{
    // Statements run in order and stop at the first one refused, which is logged; statements
    // before it stay applied.
    Workstation maker(path);
    for (const char* sql : statements)
        if (!maker.exec(QString::fromLatin1(sql))) {
            qWarning() << "refused:" << sql;
            return false;
        }
    return true;
}

} // namespace

// Each test builds its own Fixture, either through startWith or directly, and cleanup drops it
// afterwards, so no language choice or folder content carries over between tests.
class TestLang : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;
    fMain* m() const { return fx->main; }
    QString remembered() const { return fx->app->Settings.GetSetting("OV", "Global", "Language"); }
    // Lists the fixture folder without . and .., so a test can check that typing created no file.
    QStringList folder() const { return QDir(fx->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    void startWith(const QString& stored, const QStringList& files = {})
    {
        // The setting must be saved before start(), because start reads the remembered language to
        // pick the selected row.
        fx = std::make_unique<Fixture>(files, false);
        fx->app->Settings.SaveSetting("OV", "Global", "Language", stored);
        fx->start();
    }

private slots:
    void cleanup() { fx.reset(); }

    void startSelectsRememberedOrFirst_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first start") << ""
                                     << "English";
        QTest::newRow("kept") << "Indonesia"
                              << "Indonesia";
        QTest::newRow("gone") << "Klingon"
                              << "English";
        // The stored name is matched case-sensitively: "indonesia" matches no listed set, so the
        // first one, English, is taken.
        QTest::newRow("case counts") << "indonesia"
                                     << "English";
    }
    void startSelectsRememberedOrFirst()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        startWith(stored);
        QCOMPARE(m()->iLanguage->ListCount(), 2);
        QCOMPARE(m()->iLanguage->Text(), selected);
        // The fallback is written back, so a missing or unknown choice is replaced by the language
        // actually applied.
        QCOMPARE(remembered(), selected);
        QCOMPARE(m()->lCashier->Caption(), QString::fromLatin1(selected == u"English" ? "CASHIER" : "KASIR"));
        // Both shipped sets come with a flag image.
        QVERIFY(!m()->pFlag->pixmap().isNull());
        QVERIFY(fx->ui->messages.isEmpty());
    }

    void pickingAndTypingApplyALanguage()
    {
        startWith(QString());
        // Row 1 is Indonesia, because the list reads English, Indonesia.
        m()->iLanguage->setListIndex(1);
        QCOMPARE(remembered(), QStringLiteral("Indonesia"));
        QCOMPARE(m()->cLanguage->Caption(), QStringLiteral("Bahasa:"));
        QVERIFY(m()->hiHelp->Text().startsWith(QStringLiteral("ORVANTA 2011 - BANTUAN\n")));
        const QStringList info = lines(m()->cInfo->Text()).split(u'\n');
        // The login information text has exactly three lines: the place, the credentials and the
        // date.
        QCOMPARE(info.size(), 3);
        QVERIFY(info[0].contains(u"Velmont Cafe & Resto") && info[1].contains(u"Username: Admin") &&
                info[1].contains(u"Password: admin") && info[2].contains(u"01/01/2010"));

        // A partial name opens (and creates) nothing; the whole name applies.
        const QStringList files = folder();
        m()->iLanguage->lineEdit()->selectAll();
        // After selectAll, "Engl" replaces the text. No set has that name, so nothing is opened,
        // created or applied.
        QTest::keyClicks(m()->iLanguage->lineEdit(), QStringLiteral("Engl"));
        QCOMPARE(folder(), files);
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("KASIR"));
        QCOMPARE(remembered(), QStringLiteral("Indonesia"));
        // Once the typing completes "English", that language applies at once, without waiting for
        // Return.
        QTest::keyClicks(m()->iLanguage->lineEdit(), QStringLiteral("ish"));
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("CASHIER"));
        QCOMPARE(remembered(), QStringLiteral("English"));
        // Return hands focus on to the database box.
        QTest::keyClick(m()->iLanguage->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m()->iDatabase);

        // The row that stood selected before the typing can be picked again.
        m()->iLanguage->setListIndex(1);
        // Picking row 1 again reapplies Indonesian, even though the list index already stood at 1
        // before the typing.
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("KASIR"));
        QCOMPARE(remembered(), QStringLiteral("Indonesia"));
        // Up moves from row 1 to row 0, English.
        QTest::keyClick(m()->iLanguage->lineEdit(), Qt::Key_Up);
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("CASHIER"));
    }

    // The program's own messages follow the language, line breaks and all,
    // failures told by the database layer too.
    void ownTextsFollowTheLanguage()
    {
        startWith(QStringLiteral("English"));
        // Box and dialog titles too; a dialog still knows its mode.
        mMain::MsgWarn(QStringLiteral("x"), mMain::MsgTitleWarn);
        QCOMPARE(fx->ui->messages.last().title, QStringLiteral("Warning"));
        // The window title is looked up and translated to "Edit", while Caption() still returns
        // the mode word "Ubah" given at construction.
        const platform::Form edit(QStringLiteral("fTitle"), QStringLiteral("Ubah"));
        QVERIFY(edit.windowTitle() == QLatin1String("Edit") && edit.Caption() == QLatin1String("Ubah"));
        fx->ui->openSucceeds = false;
        QFile junk(fx->path(QStringLiteral("Junk.cdb")));
        // A non-database file named .cdb makes the login fail inside the database layer.
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("no database") > 0);
        junk.close();
        // Re-reads the database list so that Junk can be chosen at login.
        m()->ReadDB();
        // The first pass runs in English and the second in Indonesian, after the switch at the end
        // of the loop.
        for (const char* saved : {"The file was saved in:\n", "Berkas sudah disimpan di:\n"}) {
            const QString path = platform::OpenWorkbook([](const QString&) {}, QStringLiteral("x"));
            QVERIFY(fx->ui->lastPrompt().startsWith(QLatin1String(saved) + QDir::toNativeSeparators(path) + u'\n'));
            fx->login(QStringLiteral("Junk"), QStringLiteral("Admin"), QStringLiteral("admin"));
            // The heading line is the same in both passes; only the database layer's reason that
            // follows it changes language. *saved == 'T' marks the English pass.
            QVERIFY(fx->ui->lastPrompt().startsWith(QLatin1String(*saved == 'T'
                                                                      ? "Koneksi database gagal\nThis file is not a"
                                                                      : "Koneksi database gagal\nBerkas ini bukan")));
            m()->iLanguage->setListIndex(1);
        }
    }

    // The main window's rows, and those of every other window that exists.
    void captionMapReachesEveryExistingWindow()
    {
        // Only windows that already exist are checked; rows naming any other window are skipped.
        startWith(QStringLiteral("Indonesia"));
        int mainRows = 0;
        for (const mLang::CaptionRow& row : mLang::CaptionMap()) {
            if (!fx->app->form(QString::fromLatin1(row.window)))
                continue;
            mainRows += QByteArray(row.window) == "fMain";
            const QWidget* w = mLang::CaptionTarget(row);
            QVERIFY2(fits(w, row), row.control);
            QString text = mLang::LangText(QString::fromLatin1(row.section), QString::fromLatin1(row.key));
            // "Undifined", spelled as the lookup returns it, marks a missing text.
            QVERIFY2(text != u"Undifined", row.key);
            // Stored texts write a line break as the two characters \n, so they are converted
            // before comparing with the control.
            QCOMPARE(shown(w), text.replace(QStringLiteral("\\n"), QStringLiteral("\n")));
        }
        // The menu's and the login panel's rows; the working panels add theirs.
        QVERIFY(mainRows >= 16);
    }

    void incompleteLanguageSet_data()
    {
        // A null array means no Tiny.txt is written; an empty but non-null array writes an empty
        // file.
        QTest::addColumn<QByteArray>("helpFile"); // null: none
        QTest::addColumn<QString>("help");
        QTest::newRow("no help file") << QByteArray() << "";
        QTest::newRow("empty help") << QByteArray("") << "";
        // After CRLF normalisation the help box holds each line followed by a break, the last line
        // included: "one\n\r\nthree" becomes "one\n\nthree\n".
        QTest::newRow("three lines") << QByteArray("one\n\r\nthree") << "one\n\nthree\n";
    }
    void incompleteLanguageSet()
    {
        QFETCH(QByteArray, helpFile);
        QFETCH(QString, help);
        startWith(QString());
        // All five tables exist, so the set is accepted. MENU holds mCashier twice and mLedger
        // with a null value, and CAPTION holds a literal backslash-n.
        QVERIFY(makeDatabase(
            fx->path("Tiny.ldb"),
            {"create table MENU (`Key` text, Value text)", "create table CAPTION (`Key` text, Value text)",
             "create table BUTTON (`Key` text, Value text)", "create table `CHECK` (`Key` text, Value text)",
             "create table TGRID (`Key` text, Value text)",
             "insert into MENU values ('mCashier', 'first'), ('mCashier', 'x'), ('mLedger', null)",
             "insert into CAPTION values ('cLanguage', 'one\\ntwo')"}));
        QFile txt(fx->path("Tiny.txt"));
        QVERIFY(helpFile.isNull() || (txt.open(QIODevice::WriteOnly) && txt.write(helpFile) >= 0 && txt.flush()));
        m()->iLanguage->setText(QStringLiteral("Tiny"));
        QCOMPARE(remembered(), QStringLiteral("Tiny"));
        QCOMPARE(lines(m()->hiHelp->Text()), help);
        QVERIFY(m()->pFlag->pixmap().isNull());
        // When a key appears twice, the first row's text is used.
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("first"));
        // The main window's language caption keeps the backslash-n exactly as stored.
        QCOMPARE(m()->cLanguage->Caption(), QStringLiteral("one\\ntwo"));
        // Keys with a null value, keys that are absent and grid lookups all read "Undifined".
        for (const QString& t : {m()->lLedger->Caption(), m()->lStock->Caption(), m()->bLogin->Caption(),
                                 m()->cInfo->Text(), mLang::LangGrid(QStringLiteral("tCode"))})
            QCOMPARE(t, QStringLiteral("Undifined"));
    }

    void listingTakesLowerCaseLdbInNameOrder()
    {
        fx = std::make_unique<Fixture>(QStringList(), false);
        fx->app->Settings.SaveSetting("OV", "Global", "Language", QString());
        // A folder named x.ldb is listed like a set, while Y.LDB is left out because the extension
        // match is case-sensitive.
        QVERIFY(QDir(fx->dir.path()).mkdir("x.ldb"));
        QVERIFY(QFile::copy(fx->path("English.ldb"), fx->path("Y.LDB")));
        QVERIFY(QFile::copy(fx->path("Indonesia.ldb"), fx->path("alpha.ldb")));
        fx->start();
        QStringList listed;
        for (int i = 0; i < m()->iLanguage->ListCount(); ++i)
            listed << m()->iLanguage->List(i);
        // The names sort without regard to case: a case-sensitive order would put English and
        // Indonesia before alpha.
        QCOMPARE(listed, QStringList({"alpha", "English", "Indonesia", "x"}));
        // With nothing remembered, the first row, alpha, applies. It is a copy of the Indonesian
        // set.
        QCOMPARE(mLang::LangGrid(QStringLiteral("tGlobal")), QStringLiteral("Semua"));
        // Choosing the folder leaves the captions and the remembered choice of alpha unchanged.
        m()->iLanguage->setListIndex(3); // a folder is no language database
        QCOMPARE(m()->lCashier->Caption(), QStringLiteral("KASIR"));
        QCOMPARE(remembered(), QStringLiteral("alpha"));
    }

    void noLanguageKeepsDesignCaptions()
    {
        // The fixture folder holds only Empty.tdb, so there is no language set to list.
        startWith(QString(), {QStringLiteral("Empty.tdb")});
        QCOMPARE(m()->iLanguage->ListCount(), 0);
        // With no set applied, controls keep their design captions, and lookups still answer
        // "Undifined".
        QCOMPARE(m()->bLogin->Caption(), QStringLiteral("&Login"));
        QCOMPARE(remembered(), QString());
        QCOMPARE(mLang::LangCaption(QStringLiteral("cCode")), QStringLiteral("Undifined"));
    }

    // A stray .ldb without the tables of texts is no language: choosing it
    // keeps the language in use, its captions and the remembered choice.
    void languageDatabaseWithoutItsTablesIsNotApplied()
    {
        startWith(QStringLiteral("English"));
        const QString caption = m()->bLogin->Caption();
        const QString help = m()->hiHelp->Text();
        QVERIFY(caption != QStringLiteral("Undifined"));
        // The BUTTON table lacks the Key and Value columns, which is enough for the set to be
        // refused.
        QVERIFY(makeDatabase(fx->path("Stray.ldb"),
                             {"create table MENU (`Key` text, Value text)", "create table BUTTON (k text, v text)",
                              "create table CAPTION (`Key` text, Value text)",
                              "create table `CHECK` (`Key` text, Value text)",
                              "create table TGRID (`Key` text, Value text)"}));
        // The stray set gets a help file of its own, so the unchanged help text shows that the set
        // was never applied.
        QFile::copy(fx->path("English.txt"), fx->path("Stray.txt"));
        m()->iLanguage->setText(QStringLiteral("Stray"));
        QCOMPARE(remembered(), QStringLiteral("English"));
        QCOMPARE(m()->bLogin->Caption(), caption);
        QCOMPARE(m()->hiHelp->Text(), help);
    }
};

// QTEST_MAIN provides a full QApplication, which these tests need because they build and drive
// widgets.
QTEST_MAIN(TestLang)
#include "tst_lang.moc"
