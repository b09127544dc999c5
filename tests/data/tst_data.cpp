// The widget-free data part: the number rules under the Indonesian and the
// English locale, quoting and canonical numbers, fixed-width cells, stored
// values read back, what opening a database refuses, and the template read
// for a server.
#include "data/db.h"
#include "data/serverschema.h"
#include "data/sqltext.h"
#include "data/textcells.h"
#include "support/datafixture.h"

#include <QFile>
#include <QLocale>
#include <QTest>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

using namespace platform;

namespace {

// Maps "id" to Indonesian as used in Indonesia and every other name to English as used in the
// United States, so a misspelt name quietly runs a row under English.
QLocale localeNamed(const QString& name)
{
    return name == QLatin1String("id") ? QLocale(QLocale::Indonesian, QLocale::Indonesia)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

// QTest calls init before and cleanup after each test function, and both set the default locale
// back to English, so a test that switches to Indonesian cannot change the next one.
class TestData : public QObject {
    Q_OBJECT

private slots:
    // The template read for a server: every script statement kept, types in
    // the server's words (exact password column), the password form as the
    // characters it stands for, literals untouched.
    void serverStatementsOfTheTemplate()
    {
        // The script holds a leading comment with a semicolon, one create table and two inserts;
        // only real statement ends may split it.
        const QStringList s = platform::ServerStatements(
            QStringLiteral("-- a comment; with a semicolon\ncreate table operator (\n  username TEXT COLLATE NOCASE,\n"
                           "  password TEXT,\n  cashier INTEGER,\n  price REAL\n);\n"
                           "insert into config values('Port', 'TEXT; REAL -- not a comment');\n"
                           "insert into operator values('Admin', char(158,155,146,150,145), 1);\n"));
        // Three statements means the comment gave none, and the semicolon inside it and the one
        // inside the quoted literal did not split anything.
        QCOMPARE(s.size(), 3);
        // A case-insensitive text column becomes a general collation; the password column gets a
        // binary collation, so its comparisons stay exact.
        QVERIFY(
            s[0].contains(QLatin1String("username VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci,")));
        QVERIFY(s[0].contains(QLatin1String("password VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin,")));
        QVERIFY(s[0].contains(QLatin1String("cashier BIGINT,")) && s[0].contains(QLatin1String("price DOUBLE")));
        // The SQLite collation word and the leading comment must both be gone from the rewritten
        // create statement.
        QVERIFY(!s[0].contains(QLatin1String("NOCASE")) && !s[0].contains(QLatin1String("comment")));
        // Statements come back without their closing semicolon, and the quoted text keeps its type
        // words and its comment marker, so rewriting and comment stripping skip literals.
        QCOMPARE(s[1], QStringLiteral("insert into config values('Port', 'TEXT; REAL -- not a comment')"));
        QString admin;
        // Builds the expected string one code point per number, in the same order as the char(...)
        // call in the script.
        for (char16_t c : {158, 155, 146, 150, 145})
            admin += QChar(c);
        QCOMPARE(s[2], QStringLiteral("insert into operator values('Admin', '") + admin + QStringLiteral("', 1)"));
        // The real scripts: every table of the template, no SQLite words left.
        QFile schema(QStringLiteral(":/orvsql/schema.sql"));
        // The template is read from the compiled-in resources; if it is not there, the open fails
        // and the test fails here.
        QVERIFY(schema.open(QIODevice::ReadOnly));
        const QStringList all = platform::ServerStatements(QString::fromUtf8(schema.readAll()));
        // A lower bound rather than an exact count, so adding tables to the template does not
        // break the test.
        QVERIFY(all.filter(QStringLiteral("create table"), Qt::CaseInsensitive).size() >= 15);
        // The leading blank limits the REAL check to a word that follows a blank; QVERIFY2 prints
        // the statement that failed.
        for (const QString& st : all)
            QVERIFY2(!st.contains(QLatin1String("NOCASE")) && !st.contains(QLatin1String(" REAL")), qPrintable(st));
        // An index over more text than a server key holds keeps the first
        // characters of each text column; a short one stays whole.
        QCOMPARE(all.filter(QStringLiteral("stockflow_report")),
                 QStringList(QStringLiteral("create index stockflow_report on stockflow(code(190), description(190), "
                                            "moment(190), category(190), `in`, `out`)")));
        // This index has no cut-down text columns, so its statement passes through without prefix
        // lengths.
        QVERIFY(all.contains(QStringLiteral("create index cash_category on cash(Category, Moment)")));
    }

    // An empty marker file yields a DSN made from the given name; a file with text yields that
    // text, trimmed of leading blanks and the trailing CR LF, as the whole connection text.
    void odbcMarkerText()
    {
        DataFixture fx;
        const QString marker = fx.path(QStringLiteral("Server.mdbc"));
        QFile f(marker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(platform::OdbcConnectionText(marker, QStringLiteral("Server")), QStringLiteral("DSN=Server"));
        // Opening write-only again truncates the file, so the second call sees only the new line.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("  DRIVER={MariaDB Unicode};SERVER=db;DATABASE=toko;UID=kasir;PWD=x\r\n");
        f.close();
        QCOMPARE(platform::OdbcConnectionText(marker, QStringLiteral("Server")),
                 QStringLiteral("DRIVER={MariaDB Unicode};SERVER=db;DATABASE=toko;UID=kasir;PWD=x"));
    }

    void init() { QLocale::setDefault(localeNamed(QStringLiteral("en"))); }
    void cleanup() { QLocale::setDefault(localeNamed(QStringLiteral("en"))); }

    // Each row gives the locale, the text, whether it must be accepted and the value; every
    // refusal must also return 0.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        auto row = [](const char* name, const char* loc, const char* text, bool ok, double value) {
            QTest::newRow(name) << QString::fromLatin1(loc) << QString::fromUtf8(text) << ok << value;
        };
        row("en plain", "en", "1500", true, 1500);
        row("en grouped", "en", "1,500", true, 1500);
        row("en grouped decimals", "en", "1,234,567.25", true, 1234567.25);
        row("en negative", "en", "-1,500", true, -1500);
        row("en blanks around", "en", "  12 ", true, 12);
        row("en decimal only", "en", "0.5", true, 0.5);
        // Under English a group separator needs exactly three digits after it, so "1,5" is
        // refused; under Indonesian the same text is the decimal 1.5.
        row("en group out of place", "en", "1,5", false, 0);
        row("en group of two", "en", "1,50,000", false, 0);
        // A group that begins the number may hold at most three digits, so "1500,000" fails even
        // though the later group is three long.
        row("en first group too long", "en", "1500,000", false, 0);
        row("en leading group", "en", ",500", false, 0);
        row("en trailing group", "en", "1,000,", false, 0);
        row("en double group", "en", "1,,000", false, 0);
        row("en two decimal points", "en", "1.2.3", false, 0);
        // A trailing decimal point with no digits after it is accepted as the whole number, but a
        // point with no digits on either side is not.
        row("en decimal point without digits", "en", "12.", true, 12);
        row("en decimal point alone", "en", ".", false, 0);
        row("en other locale's form", "en", "1.500,5", false, 0);
        row("en exponent", "en", "1e5", false, 0);
        row("en exponent upper", "en", "2E3", false, 0);
        row("en nan", "en", "nan", false, 0);
        row("en inf", "en", "inf", false, 0);
        row("en hex", "en", "0x10", false, 0);
        row("en stray characters", "en", "12abc", false, 0);
        row("en injection", "en", "12; drop table cash", false, 0);
        row("en empty", "en", "", false, 0);
        row("en sign only", "en", "-", false, 0);
        row("en blank inside", "en", "1 500", false, 0);
        row("id plain", "id", "1500", true, 1500);
        row("id grouped", "id", "1.500", true, 1500);
        row("id grouped decimals", "id", "1.234.567,25", true, 1234567.25);
        row("id decimal comma", "id", "1,5", true, 1.5);
        // Under Indonesian the comma is the decimal mark, so "1,500" is one and a half, not
        // fifteen hundred.
        row("id comma after three", "id", "1,500", true, 1.5);
        row("id negative", "id", "-2.500", true, -2500);
        // Under Indonesian the point only groups, and one digit after it is not a group, so "12.5"
        // is refused instead of being read as 125.
        row("id point as decimal", "id", "12.5", false, 0);
        row("id group of two", "id", "1.50.000", false, 0);
        row("id two decimal commas", "id", "1,2,3", false, 0);
        row("id english form", "id", "1,234.5", false, 0);
        row("id exponent", "id", "1e5", false, 0);
        row("id nan", "id", "NaN", false, 0);
        row("id infinity", "id", "Infinity", false, 0);
        row("id stray characters", "id", "Rp 1.500", false, 0);
    }
    void parseAmount()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QLocale::setDefault(localeNamed(locale));
        // Setting the flag to the opposite of what is expected catches a ParseAmount that leaves
        // it untouched.
        bool good = !ok;
        QCOMPARE(ParseAmount(text, &good), value);
        QCOMPARE(good, ok);
    }

    // A figure written elsewhere (pasted, or typed into a box without a key
    // filter) is read as written, in either convention, or refused: never
    // ten or a thousand times what was written. "-" marks a refusal; a field
    // with decimals takes a fraction, one without none; "a/b" is what English
    // and then Indonesian read.
    void readWrittenFigure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("decimal");
        auto row = [](const char* text, const char* whole, const char* decimal) {
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromLatin1(whole)
                                << QString::fromLatin1(decimal);
        };
        // When both separators appear, their order settles the convention whatever the locale, so
        // both locales read 1000000.5; the whole field refuses it because it has a fraction.
        row("1,000,000.50", "-", "1000000.5");
        // The Indonesian form of the row above reads the same under either locale.
        row("18.000,50", "-", "18000.5");
        row("1,5", "-", "1.5");
        row(".5", "-", "0.5");
        row("0,250", "-", "0.25");
        // A single comma before three digits is a thousand to English but is refused under
        // Indonesian, so it is never read as one.
        row("1,000", "1000/-", "1000/-");
        // Two point groups can only be grouping, so both locales and both fields read a million.
        row("1.000.000", "1000000", "1000000");
        row("Rp 1.500", "-", "-");
        row("12\n34", "-", "-");
        row("12 34", "-", "-");
        // Exponent forms are refused even when the value would fit in a double.
        row("1e308", "-", "-");
        row("1.5,5", "-", "-");
        row("1,2,3", "-", "-");
        // A minus sign is refused in a written figure under either locale.
        row("-2500", "-", "-");
        // Leading zeros are dropped, not read as an error.
        row("0012", "12", "12");
    }
    void readWrittenFigure()
    {
        QFETCH(QString, text);
        QFETCH(QString, whole);
        QFETCH(QString, decimal);
        // The index 0 or 1 picks the English or the Indonesian part of an "a/b" expectation.
        for (const int at : {0, 1}) {
            QLocale::setDefault(localeNamed(QString::fromLatin1(at ? "id" : "en")));
            for (const bool decimals : {false, true}) {
                // Only the first member of the options varies here; the second stays false in
                // every call.
                const std::optional<Figure> f = ReadFigure(text, {decimals, false}, FigureSource::Written);
                const QStringList want = (decimals ? decimal : whole).split(QLatin1Char('/'));
                // A single expected entry has no "/", so value() falls back to it for both
                // locales; Num turns the figure into canonical text for the comparison.
                QCOMPARE(f ? Num(f->value) : QStringLiteral("-"), want.value(at, want.first()));
            }
        }
    }

    // A box's text as typed: the figure, or why it is none; "ambiguous" is a
    // thousand or one, "a/b" what English and then Indonesian read.
    void readBoxFigure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("decimal");
        // Columns: box text, then the result for a field without decimals and for one with
        // decimals, each as a figure or a fault name.
        for (const auto& [text, whole, decimal] : std::initializer_list<std::array<const char*, 3>>{
                 {"18.000", "ambiguous/18000", "ambiguous/18000"},
                 {"1.000", "ambiguous/1000", "ambiguous/1000"},
                 {"1,000", "1000/ambiguous", "1000/ambiguous"},
                 {"1.5", "fraction", "1.5"},
                 {"2,5", "fraction", "2.5"},
                 {"1.0", "fraction", "1"},
                 {"0.500", "fraction", "0.5"},
                 {"50.000,50", "fraction", "50000.5"},
                 {"1,2,3", "no", "no"},
                 {"999999999999999", "999999999999999", "999999999999999"},
                 {"123456789012345678", "long", "long"},
                 {"0.1234567890123456", "fraction", "long"}})
            QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(whole)
                                << QString::fromLatin1(decimal);
    }
    void readBoxFigure()
    {
        QFETCH(QString, text);
        QFETCH(QString, whole);
        QFETCH(QString, decimal);
        // The names are indexed by the fault's integer value, so their order must follow
        // FigureFault's numbering with None at 0, or the printed name will not match the fault.
        const char* faults[] = {"", "no", "ambiguous", "fraction", "long"};
        for (const int at : {0, 1}) {
            QLocale::setDefault(localeNamed(QString::fromLatin1(at ? "id" : "en")));
            for (const bool decimals : {false, true}) {
                const FigureReading r = ReadBoxFigure(text, decimals);
                const QString got =
                    r.fault == FigureFault::None ? Num(r.value) : QString::fromLatin1(faults[int(r.fault)]);
                const QStringList want = (decimals ? decimal : whole).split(QLatin1Char('/'));
                QCOMPARE(got, want.value(at, want.first()));
            }
        }
    }

    // Each row must give the same result under both locales, because a quantity takes either a
    // comma or a point as its decimal mark.
    void parseQuantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << true << 1.5;
        QTest::newRow("point") << "0.25" << true << 0.25;
        QTest::newRow("whole") << "3" << true << 3.0;
        // Mixing the two separators is refused, since neither can then be taken as grouping.
        QTest::newRow("two separators") << "1,5.2" << false << 0.0;
        QTest::newRow("exponent") << "1e2" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "-inf" << false << 0.0;
        QTest::newRow("text") << "dua" << false << 0.0;
    }
    void parseQuantity()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        for (const char* loc : {"en", "id"}) {
            QLocale::setDefault(localeNamed(QString::fromLatin1(loc)));
            bool good = !ok;
            QCOMPARE(ParseQuantity(text, &good), value);
            QCOMPARE(good, ok);
        }
    }

    // 45 x 0.7 and 1.005 sit just below their halves in binary, yet the rows expect 32 and 1.01,
    // so rounding must follow the decimal the value reads as.
    void roundAmount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("45 x 0.7 stored as 31.5") << 45 * 0.7 << 0 << 32.0;
        QTest::newRow("half up") << 2.5 << 0 << 3.0;
        QTest::newRow("half away from zero") << -2.5 << 0 << -3.0;
        QTest::newRow("below half") << 0.4999 << 0 << 0.0;
        QTest::newRow("negative below half") << -0.4 << 0 << 0.0;
        QTest::newRow("1.005 to cents") << 1.005 << 2 << 1.01;
        QTest::newRow("2.675 to cents") << 2.675 << 2 << 2.68;
        QTest::newRow("four decimals") << 1234.56785 << 4 << 1234.5679;
        QTest::newRow("whole stays") << 1500.0 << 0 << 1500.0;
        QTest::newRow("large") << 1e20 << 0 << 1e20;
        QTest::newRow("tiny") << 1e-20 << 0 << 0.0;
        QTest::newRow("0.1 + 0.2 to one decimal") << 0.1 + 0.2 << 1 << 0.3;
    }
    // Beyond the value, the second check demands that a result rounded to zero from a negative is
    // not minus zero, as in the -0.4 row.
    void roundAmount()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(RoundAmount(value, decimals), rounded);
        QVERIFY(!std::signbit(RoundAmount(value, decimals)) || rounded < 0);
    }

    // Amounts show as whole units grouped for the locale: 1234567.5 rounds half away from zero and
    // shows as 1,234,568.
    void formatAmount_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en grouped") << "en" << 1500.0 << "1,500";
        QTest::newRow("en 45 x 0.7") << "en" << 45 * 0.7 << "32";
        QTest::newRow("en half") << "en" << 1234567.5 << "1,234,568";
        QTest::newRow("en negative half") << "en" << -2.5 << "-3";
        QTest::newRow("en no minus zero") << "en" << -0.4 << "0";
        // A value past fifteen digits is still written out in full with grouping, with no
        // exponent.
        QTest::newRow("en beyond whole numbers") << "en" << 2e15 << "2,000,000,000,000,000";
        QTest::newRow("id grouped") << "id" << 1500.0 << "1.500";
        QTest::newRow("id 45 x 0.7") << "id" << 45 * 0.7 << "32";
        QTest::newRow("id millions") << "id" << -1234567.0 << "-1.234.567";
        QTest::newRow("id small") << "id" << 999.0 << "999";
        QTest::newRow("id thousand") << "id" << -1000.0 << "-1.000";
        QTest::newRow("en fifteen digits") << "en" << -999999999999999.0 << "-999,999,999,999,999";
        QTest::newRow("id zero") << "id" << 0.0 << "0";
        QTest::newRow("id hundred thousand") << "id" << 100000.0 << "100.000";
    }
    void formatAmount()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QLocale::setDefault(localeNamed(locale));
        QCOMPARE(FormatAmount(value), shown);
        // What the field shows reads back as what is stored.
        bool ok = false;
        // For 45 x 0.7 the field shows "32", and reading that back must give the same 32 that
        // RoundAmount stores.
        QCOMPARE(ParseAmount(FormatAmount(value), &ok), RoundAmount(value));
        QVERIFY(ok);
    }

    // Num keeps at most fifteen significant digits, never uses an exponent, and writes NaN and
    // minus zero as "0"; for example 123456789012345678 becomes 123456789012346 followed by three
    // zeros.
    void numWritesAtMostFifteenDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("45 x 0.7") << 45 * 0.7 << "31.5";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("long whole") << 123456789012345678.0 << "123456789012346000";
        QTest::newRow("long mixed") << 9876543.21012345678 << "9876543.21012346";
        QTest::newRow("small") << 0.0000001 << "0.0000001";
        QTest::newRow("large") << 1e20 << "100000000000000000000";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0";
    }
    void numWritesAtMostFifteenDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Num(value), text);
    }

    // FormatNumber writes the locale's decimal mark without grouping, and what it writes must read
    // back as the stored form of Num(v).
    void formatNumberReadsBack()
    {
        for (const char* loc : {"en", "id"}) {
            QLocale::setDefault(localeNamed(QString::fromLatin1(loc)));
            for (double v : {1500.25, -0.5, 45 * 0.7, 1234567.0}) {
                bool ok = false;
                QCOMPARE(ParseAmount(FormatNumber(v), &ok), StoredNumber(Num(v)));
                QVERIFY(ok);
            }
        }
        QLocale::setDefault(localeNamed(QStringLiteral("id")));
        QCOMPARE(FormatNumber(1500.25), QStringLiteral("1500,25"));
    }

    // A null variant reads as 0; text is trimmed and may use a point or a comma as its decimal
    // mark; any other text, including an empty one, throws DbError rather than reading as 0.
    void storedValuesReadStrictly()
    {
        QCOMPARE(StoredNumber(QVariant()), 0.0);
        QCOMPARE(StoredNumber(QVariant(qlonglong(7))), 7.0);
        QCOMPARE(StoredNumber(QVariant(2.5)), 2.5);
        QCOMPARE(StoredNumber(QVariant(QStringLiteral("12.5"))), 12.5);
        QCOMPARE(StoredNumber(QVariant(QStringLiteral("0,5"))), 0.5); // a recipe quantity as typed
        QCOMPARE(StoredNumber(QVariant(QStringLiteral(" -3 "))), -3.0);
        for (const char* bad : {"abc", "", "1e5", "nan", "1,234.5", "12 kg"})
            QVERIFY_THROWS_EXCEPTION(DbError, StoredNumber(QVariant(QString::fromLatin1(bad))));

        // The fixture copies Empty.tdb into its directory, so the inserts below never touch the
        // shared copy.
        DataFixture fx({QStringLiteral("Empty.tdb")});
        DbConnection db;
        db.Open(fx.path(QStringLiteral("Empty.tdb")));
        // The price column gets text here, so reading it as a number must throw.
        db.Execute(QStringLiteral("insert into saleitems values('A', 'K', 'Kopi', 'sepuluh', 0, 'Gelas')"));
        db.Execute(QStringLiteral("insert into saleitems values('B', 'K', 'Teh', 0.1 + 0.2, 0, 'Gelas')"));
        auto rs = db.OpenRecordset(QStringLiteral("select price from saleitems order by code"));
        // Ordered by code, row 'A' with its text price comes first.
        QVERIFY_THROWS_EXCEPTION(DbError, rs->Fields(0).toDouble());
        rs->MoveNext();
        // The sum is computed by the database; reading it back as text gives the fifteen-digit
        // canonical "0.3".
        QCOMPARE(rs->Fields(0).toString(), QStringLiteral("0.3"));
        QCOMPARE(rs->Fields(0).toLongLong(), 0);
    }

    // Apostrophes are dropped, not doubled, and the result is always wrapped in single quotes, so
    // text made only of apostrophes becomes an empty literal.
    void quote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Kopi"
                               << "'Kopi'";
        QTest::newRow("apostrophe dropped") << "O'Brien"
                                            << "'OBrien'";
        QTest::newRow("only apostrophes") << "'''"
                                          << "''";
        QTest::newRow("empty") << ""
                               << "''";
    }
    void quote()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(Quote(text), literal);
    }

    // Val is lenient where ParseAmount is strict: it reads a leading number and stops at the first
    // other character, and text with no number gives 0.
    void numbersAreCanonical()
    {
        QCOMPARE(Num(1500), QStringLiteral("1500"));
        QCOMPARE(Num(-2.5), QStringLiteral("-2.5"));
        QCOMPARE(Num(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(Num(1234567.125), QStringLiteral("1234567.125"));
        QCOMPARE(Val(QStringLiteral("12.5abc")), 12.5);
        QCOMPARE(Val(QStringLiteral("abc")), 0.0);
        QCOMPARE(ParseAmount(QStringLiteral("1,234,567")), 1234567.0);
        bool ok = true;
        ParseAmount(QStringLiteral("12; drop table cash"), &ok);
        QVERIFY(!ok);
        QCOMPARE(ParseQuantity(QStringLiteral("1,5")), 1.5);
        QCOMPARE(FormatAmount(1500), QStringLiteral("1,500"));
        QCOMPARE(FormatAmount(-1234567), QStringLiteral("-1,234,567"));
    }

    // The second argument's length sets the cell width and its characters fill the gap, as "00"
    // shows by padding 7 to "07"; text too long for the cell is cut to two fewer characters and
    // ends in "..".
    void alignCells()
    {
        QCOMPARE(AlignLeft(QStringLiteral("ABC"), Pad(8)), QStringLiteral("ABC     "));
        QCOMPARE(AlignRight(QStringLiteral("ABC"), Pad(8)), QStringLiteral("     ABC"));
        const QString name = QStringLiteral("A name that is thirty-five chars!!");
        // The literal has 34 characters whatever its words say; pinning that makes longer exactly
        // 35, past the 30-character cell.
        QCOMPARE(name.size(), 34);
        const QString longer = name + QStringLiteral("X");
        QCOMPARE(AlignLeft(longer, Pad(30)), longer.left(28) + QStringLiteral(".."));
        QCOMPARE(AlignRight(longer, Pad(30)), longer.left(28) + QStringLiteral(".."));
        // Text exactly as wide as the cell is kept whole, without the ".." ending.
        QCOMPARE(AlignLeft(QStringLiteral("12345678"), Pad(8)), QStringLiteral("12345678"));
        QCOMPARE(AlignRight(FormatAmount(1500), Pad(8)), QStringLiteral("   1,500"));
        // A null value fills the cell with the fill characters only.
        QCOMPARE(AlignLeft(QVariant(), Pad(4)), QStringLiteral("    "));
        QCOMPARE(AlignRight(QVariant(), Pad(4)), QStringLiteral("    "));
        QCOMPARE(AlignRight(QStringLiteral("7"), QStringLiteral("00")), QStringLiteral("07"));
        // With a one-character cell the ".." ending cannot fit, so only the width is checked.
        QCOMPARE(AlignLeft(QStringLiteral("long"), Pad(1)).size(), 1);
    }

    // Opening refuses a missing file without creating it, a plain text file and a directory; a
    // refusal after a good open leaves that database open and answering.
    void openRefusesWhatIsNotADatabase()
    {
        DataFixture fx({QStringLiteral("Empty.tdb")});
        platform::DbConnection db;
        QVERIFY_THROWS_EXCEPTION(platform::DbError, db.Open(fx.path(QStringLiteral("missing.cdb"))));
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("missing.cdb"))));
        QFile text(fx.path(QStringLiteral("notes.cdb")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just some text, not a database\n");
        text.close();
        QVERIFY_THROWS_EXCEPTION(platform::DbError, db.Open(text.fileName()));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, db.Open(fx.dir.path()));
        // A refused file leaves the open one in place.
        db.Open(fx.path(QStringLiteral("Empty.tdb")));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, db.Open(fx.path(QStringLiteral("missing.cdb"))));
        QVERIFY(db.isOpen());
        // The empty database holds exactly one operator row, which shows it is still the one being
        // queried.
        QCOMPARE(db.GetValue(QStringLiteral("select count(*) from operator")).toInt(), 1);
    }
};

// Runs every slot of TestData; qExec returns 0 when all pass and non-zero otherwise.
int runDataTests(int argc, char** argv)
{
    TestData t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_data.moc"
