// The cart line operations at the keyboard: delete and clear, split, the
// edit-line dialog, moving a held charge, the add-line dialog and barcode
// input, on a fresh database after a login.
#include "cashier/cashierpanel.h"
#include "cashier/fbarcode.h"
#include "cashier/fcart.h"
#include "cashier/fedit.h"
#include "cashier/fmove.h"
#include "cashier/model/cart.h"
#include "cashier/model/cartops.h"
#include "cashier/model/cartwrites.h"
#include "core/mmain.h"
#include "shell/fmain.h"
#include "support/datafixture.h"
#include "support/fixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace cashier;
using platform::MsgCancel;
using platform::MsgOK;

namespace {

// Every row of a query as "a|b|c" texts.
QStringList rowsOf(const QString& sql)
{
    QStringList out;
    for (auto rs = mMain::OpenRecordset(sql); !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->columnCount(); ++i)
            cells << rs->Fields(i).toString();
        out << cells.join('|');
    }
    return out;
}

// The select's column order fixes the order of every expected row string compared against it, such
// as "1|Meja 1|A01|10000|10|9000|2.5|22500|1": id, charge, code, price, discount, subtotal,
// quantity, total, checked. Ordering by id keeps the rows made by a split in a fixed order.
const QString kLines = QStringLiteral("select id, charge, code, price, discount, subtotal, quantity, total, checked "
                                      "from Salecart order by id");

} // namespace

// Each test function gets a new Fixture from init and loses it in cleanup, so every case starts on
// a new database after a login. The helpers write cart lines straight to the database and drive
// the panel with keys, clicks and direct slot calls. Tests then check the table rows and the
// messages the fixture's ui recorded.
class TestCartOps : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;

    // The static_cast takes it as given that the shell's cashierPanel is a CashierPanelView; every
    // helper and test reaches the panel's widgets through this.
    CashierPanelView* panel() const { return static_cast<CashierPanelView*>(fx->main->cashierPanel()); }
    platform::DbConnection& db() const { return app().DbConn(); }

    // Writes one line under action "Sale" through AddCartLine, without going through the panel, so
    // the list shows it only after show() or FillCiCart. The name is the code plus " name", and
    // the unit is always "Pcs".
    void line(const QString& charge, const QString& code, double price, double discount, double subtotal,
              double quantity, bool ticked = true)
    {
        LineEntry e;
        e.charge = charge;
        e.code = code;
        e.name = code + QStringLiteral(" name");
        e.price = price;
        e.discount = discount;
        e.subtotal = subtotal;
        e.quantity = quantity;
        e.satuan = QStringLiteral("Pcs");
        // The total is derived, not passed. For example, KOPI at 4000 with quantity 3.5 stores
        // 14000, the sum that split() later checks is kept.
        e.total = subtotal * quantity;
        // On a new database the ids count up from 1 in call order, and the expected rows
        // throughout rely on that numbering.
        const qint64 id = AddCartLine(db(), QStringLiteral("Sale"), e);
        // A line is ticked by default; an unticked one is cleared afterwards by the id AddCartLine
        // returned, using a plain update.
        if (!ticked)
            app().DbConn().Execute(QStringLiteral("update Salecart set checked=0 where id=%1").arg(id));
    }
    // Shows the charge on the panel, as the operator picks it.
    void show(const QString& charge)
    {
        // Emptying the box first means the next setText is a change from empty even when that
        // charge is already shown.
        panel()->ciCharge->setText(QString());
        panel()->ciCharge->setText(charge);
        // The cart list is refilled explicitly, so it reflects the database at this moment.
        panel()->FillCiCart();
    }
    int rowOfId(qint64 id) const
    {
        // The scan starts at row 2 because the first two rows of the list are not lines: three
        // lines show as 5 rows in deleteAndClear. It returns -1 when no shown row carries the id.
        for (int i = 2; i < panel()->ciCart->ListCount(); ++i)
            if (CartRowId(panel()->ciCart->List(i)) == QString::number(id))
                return i;
        return -1;
    }
    // The cursor on a line, the focus in the list, and a key.
    void keyOnLine(qint64 id, Qt::Key key)
    {
        // Focus goes to the list before the key, so the click reaches the list's own key handling
        // with the cursor on the chosen row.
        panel()->ciCart->setFocus();
        panel()->ciCart->setListIndex(rowOfId(id));
        QTest::keyClick(panel()->ciCart, key);
    }
    static void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
    }
    static void retype(platform::TextBox* w, const QString& text)
    {
        // Select-all followed by Backspace empties the field, so the typed text replaces the old
        // value instead of being appended. An empty text leaves the field blank, which is how the
        // "" quantity case is made.
        w->setFocus();
        w->selectAll();
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
    }

private slots:
    // Seeds the catalogue as code, category, name, price, percent discount and unit. A01 at 10000
    // with 10 gives a net 9000. AB1 and AB2 share the prefix "ab", which yields two suggestions in
    // addLineDialog. Customer 'Budi' is the contact name offered in the charge lists.
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->login(fx->newEntry("Toko"), "Admin", "admin");
        QVERIFY(!fx->main->pLogin->isVisible());
        for (const char* sql : {"insert into SaleItems values('A01', 'Makanan', 'Nasi Goreng', 10000, 10, 'Porsi')",
                                "insert into SaleItems values('KOPI', 'Minuman', 'Kopi Tubruk', 5000, 20, 'Gelas')",
                                "insert into SaleItems values('AB1', 'Makanan', 'Roti', 3000, 0, 'Pcs')",
                                "insert into SaleItems values('AB2', 'Makanan', 'Roti Bakar', 4000, 0, 'Pcs')",
                                "insert into Customer values('C1', 'Budi', '', '', '')"})
            app().DbConn().Execute(QLatin1String(sql));
        // Clearing here drops messages left from the login and seeding, so each test's prompts()
        // holds only its own questions.
        fx->ui->clear();
    }
    // Dropping the fixture ends the case, so no row or open dialog carries into the next test.
    void cleanup() { fx.reset(); }

    // Delete asks, takes the line under the cursor only; the title row does
    // nothing and asks nothing; clear takes the ticked lines of the charge.
    void deleteAndClear()
    {
        // Meja 1 gets three lines with KOPI unticked, and Meja 2 gets one line the operations must
        // not touch.
        line("Meja 1", "A01", 10000, 1000, 9000, 1);
        line("Meja 1", "KOPI", 5000, 0, 5000, 2, false);
        line("Meja 1", "AB1", 3000, 0, 3000, 1);
        line("Meja 2", "AB2", 4000, 0, 4000, 1);
        show("Meja 1");
        // Five rows are the two leading rows plus Meja 1's three lines; Meja 2's line is not
        // listed.
        QCOMPARE(panel()->ciCart->ListCount(), 5);

        panel()->ciCart->setFocus();
        // With the cursor on row 0, which is not a line, Delete, Split and Edit neither ask nor
        // write. The table still holds all 4 lines.
        panel()->ciCart->setListIndex(0);
        QTest::keyClick(panel()->ciCart, Qt::Key_Delete);
        panel()->cbSplit->click();
        panel()->cbEdit->click();
        QVERIFY(fx->ui->messages.isEmpty());
        QCOMPARE(rowsOf(kLines).size(), 4);

        fx->ui->answers = {MsgCancel, MsgOK};
        keyOnLine(1, Qt::Key_Delete);
        QCOMPARE(rowsOf(kLines).size(), 4);
        keyOnLine(1, Qt::Key_Delete);
        QCOMPARE(fx->ui->prompts(), (QStringList{"Hapus Item yang terpilih?", "Hapus Item yang terpilih?"}));
        QCOMPARE(fx->ui->messages.last().title, QString("Konfirmasi"));
        QCOMPARE(rowsOf("select id from Salecart order by id"), (QStringList{"2", "3", "4"}));
        QCOMPARE(panel()->ciCart->ListCount(), 4);

        // Clear takes only the ticked lines of the shown charge. AB1 (id 3) goes, while the
        // unticked KOPI (id 2) and Meja 2's id 4 stay.
        fx->ui->answers = {MsgOK};
        panel()->cbClear->click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Hapus semua Item yang ditandai?"));
        QCOMPARE(rowsOf("select id, charge from Salecart order by id"), (QStringList{"2|Meja 1", "4|Meja 2"}));
        QCOMPARE(panel()->ciCart->ListCount(), 3);
        // The total reads 0 although the remaining KOPI line holds 10000, because that line is
        // unticked.
        QCOMPARE(panel()->ciTotalCart->Text(), QString("0"));
    }

    // The last line of a charge that is no contact's name: the charge leaves
    // the list, its text stays in the box.
    void deletingTheLastLineDropsTheCharge()
    {
        line("Meja 7", "A01", 10000, 0, 10000, 1);
        show("Meja 7");
        // The charge list is refilled while Meja 7 still has a line, so it is offered before the
        // delete.
        panel()->FillCiCharge();
        QVERIFY(panel()->ciCharge->findText("Meja 7") >= 0);
        fx->ui->answers = {MsgOK};
        // After the only line goes, the list is 2 rows and Meja 7 drops from the choices. Budi
        // stays because it is a customer's name, not a cart's.
        keyOnLine(1, Qt::Key_Delete);
        QCOMPARE(panel()->ciCharge->Text(), QString("Meja 7"));
        QCOMPARE(panel()->ciCharge->findText("Meja 7"), -1);
        QVERIFY(panel()->ciCharge->findText("Budi") >= 0);
        QCOMPARE(panel()->ciCart->ListCount(), 2);
    }

    // The contacts' names are kept from one refill to the next, and read
    // again once their table changes: a customer added, renamed here or
    // deleted at another workstation is offered as it now stands.
    void theChargeListFollowsTheContacts()
    {
        line("Meja 1", "A01", 10000, 0, 10000, 1);
        show("Meja 1");
        // Each check refills the charge list first, so it sees the Customer table as it stands at
        // that moment.
        const auto offered = [&](const char* name) {
            panel()->FillCiCharge();
            return panel()->ciCharge->findText(QString::fromLatin1(name)) >= 0;
        };
        QVERIFY(offered("Meja 1"));
        app().DbConn().Execute("insert into Customer values('C9', 'Zaki', '', '', '')");
        QVERIFY(offered("Zaki"));
        app().DbConn().Execute("update `customer` set `name`='Zakia' where code='C9'");
        QVERIFY(offered("Zakia"));
        QVERIFY(!offered("Zaki"));
        {
            // The second connection is scoped to this block, so the delete comes from a connection
            // other than the panel's and closes before the next check.
            platform::DbConnection other;
            OpenAnother(other, db());
            other.Execute("delete from Customer where code='C9'");
        }
        QVERIFY(!offered("Zakia"));
        QVERIFY(offered("Meja 1"));
        // None of the refills change the text in the box; Meja 1 stays selected.
        QCOMPARE(panel()->ciCharge->Text(), QString("Meja 1"));
    }

    // Whole units become lines of 1 with the highest ids; a fraction stays a
    // line of its own; a line of 1 is left alone without a question.
    void split()
    {
        // A01 has 3 whole units and is unticked. KOPI has 3.5 units at a net 4000 (5000 less 20
        // percent). AB1 has a single unit.
        line("Meja 1", "A01", 5000, 0, 5000, 3, false);
        line("Meja 1", "KOPI", 5000, 20, 4000, 3.5);
        line("Meja 1", "AB1", 3000, 0, 3000, 1);
        show("Meja 1");

        // Splitting id 1 removes it and adds ids 4, 5 and 6, each with quantity 1 and total 5000.
        // The new lines come out ticked even though the source was not.
        fx->ui->answers = {MsgOK};
        panel()->ciCart->setListIndex(rowOfId(1));
        panel()->cbSplit->click();
        QCOMPARE(fx->ui->lastPrompt(), QString("Pisahkan Item yang terpilih?"));
        QCOMPARE(rowsOf(kLines),
                 (QStringList{"2|Meja 1|KOPI|5000|20|4000|3.5|14000|1", "3|Meja 1|AB1|3000|0|3000|1|3000|1",
                              "4|Meja 1|A01|5000|0|5000|1|5000|1", "5|Meja 1|A01|5000|0|5000|1|5000|1",
                              "6|Meja 1|A01|5000|0|5000|1|5000|1"}));

        // KOPI's 3.5 becomes three lines of 1 at 4000 (ids 7–9) plus 0.5 at 2000 (id 10). The sum
        // of 3 × 4000 + 2000 is still 14000.
        fx->ui->answers = {MsgOK};
        panel()->ciCart->setListIndex(rowOfId(2));
        panel()->cbSplit->click();
        QCOMPARE(rowsOf("select id, quantity, total from Salecart where code='KOPI' order by id"),
                 (QStringList{"7|1|4000", "8|1|4000", "9|1|4000", "10|0.5|2000"}));
        QCOMPARE(mMain::GetValue("select sum(total) from Salecart where code='KOPI'").toDouble(), 14000.0);

        // Messages are cleared so the empty check below proves the single-unit split asked
        // nothing.
        fx->ui->clear();
        panel()->ciCart->setListIndex(rowOfId(3));
        panel()->cbSplit->click();
        QVERIFY(fx->ui->messages.isEmpty());
        QCOMPARE(rowsOf("select id from Salecart where code='AB1'"), QStringList{"3"});
        // The list has 2 leading rows plus 8 lines: AB1, the three A01 lines and the four KOPI
        // lines.
        QCOMPARE(panel()->ciCart->ListCount(), 2 + 8);
    }

    // A quantity edit writes quantity and total only; a new net price
    // becomes the line's price without discount and the catalogue's price.
    void editQuantityAndNetPrice()
    {
        line("Meja 1", "A01", 10000, 10, 9000, 1);
        show("Meja 1");
        // The script runs while fEdit is shown modally. The dialog opens with focus on quantity,
        // shows the net 9000 with a thousands separator, and takes its unit from the line.
        fx->ui->scripts["fEdit"] = [this](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            QCOMPARE(QApplication::focusWidget(), e->iQuantity);
            QCOMPARE(e->iSubtotal->Text(), QString("9,000"));
            QCOMPARE(e->iUnit->Caption(), QString("Pcs"));
            // The total follows the typed quantity at once: 9000 × 2.5 = 22500.
            retype(e->iQuantity, "2.5");
            QCOMPARE(e->iQuantity->Text(), QString("2.5"));
            QCOMPARE(e->iTotal->Text(), QString("22,500"));
            QTest::keyClick(e->iQuantity, Qt::Key_Return);
        };
        keyOnLine(1, Qt::Key_Return);
        QCOMPARE(fx->ui->shownModal, QStringList{"fEdit"});
        // Only quantity and total change. Price 10000, discount 10 and subtotal 9000 stay as
        // stored.
        QCOMPARE(rowsOf(kLines), QStringList{"1|Meja 1|A01|10000|10|9000|2.5|22500|1"});
        QCOMPARE(rowsOf("select price, discount from SaleItems where code='A01'"), QStringList{"10000|10"});
        // After saving, the reused dialog is back to quantity 1 and subtotal 0 for the next line.
        QCOMPARE(EditWindow()->iQuantity->Text(), QString("1"));
        QCOMPARE(EditWindow()->iSubtotal->Text(), QString("0"));

        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            QTest::keyClick(e->iQuantity, Qt::Key_Up);
            // A new net price of 8000 with the stored quantity 2.5 shows 20000.
            retype(e->iSubtotal, "8000");
            QCOMPARE(e->iTotal->Text(), QString("20,000"));
            QTest::keyClick(e->iSubtotal, Qt::Key_Return);
        };
        keyOnLine(1, Qt::Key_Return);
        // A changed net price is written as the price itself with discount 0. The catalogue row
        // for A01 is rewritten to match.
        QCOMPARE(rowsOf(kLines), QStringList{"1|Meja 1|A01|8000|0|8000|2.5|20000|1"});
        QCOMPARE(rowsOf("select price, discount from SaleItems where code='A01'"), QStringList{"8000|0"});
        // Row 2 is the first line of the list, and it shows the new total formatted.
        QVERIFY(panel()->ciCart->List(2).contains("20,000"));
    }

    // A typed total sets the net price (total / quantity), and the save
    // writes both as shown; a double click opens the dialog and leaves the
    // line's tick alone.
    void editTotal()
    {
        line("Meja 1", "KOPI", 5000, 20, 4000, 2);
        show("Meja 1");
        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            QTest::keyClick(e->iQuantity, Qt::Key_Down);
            // A typed total divides back into the net price: 9000 / 2 = 4500.
            retype(e->iTotal, "9000");
            QCOMPARE(e->iSubtotal->Text(), QString("4,500"));
            QTest::keyClick(e->iTotal, Qt::Key_Return);
        };
        panel()->ciCart->setListIndex(rowOfId(1));
        // The double click lands on the centre of the row's first cell, the same way a mouse would
        // open the dialog.
        const QRect cell = panel()->ciCart->visualRect(panel()->ciCart->model()->index(rowOfId(1), 0));
        QTest::mouseDClick(panel()->ciCart->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(fx->ui->shownModal, QStringList{"fEdit"});
        // The line's checked column stays 1 after the double click, and the catalogue takes 4500
        // with no discount.
        QCOMPARE(rowsOf(kLines), QStringList{"1|Meja 1|KOPI|4500|0|4500|2|9000|1"});
        QCOMPARE(rowsOf("select price, discount from SaleItems where code='KOPI'"), QStringList{"4500|0"});
    }

    // A stored net price with a fraction shows rounded; saving only a new
    // quantity keeps it and the catalogue.
    void editKeepsAFractionalNetPrice()
    {
        // A discount of 0.004 on 10000 stores a net 9999.6, which the dialog shows as 10,000.
        line("Meja 1", "A01", 10000, 0.004, 9999.6, 1);
        show("Meja 1");
        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            QCOMPARE(e->iSubtotal->Text(), QString("10,000"));
            retype(e->iQuantity, "3");
            QTest::keyClick(e->iQuantity, Qt::Key_Return);
        };
        keyOnLine(1, Qt::Key_Return);
        // With only the quantity changed to 3, the stored subtotal 9999.6 and discount 0.004 stay.
        // The written total is 30000.
        QCOMPARE(rowsOf(kLines), QStringList{"1|Meja 1|A01|10000|0.004|9999.6|3|30000|1"});
        // The catalogue keeps its seeded 10000 and 10; the line's fractional discount is not
        // copied into it.
        QCOMPARE(rowsOf("select price, discount from SaleItems where code='A01'"), QStringList{"10000|10"});
    }

    // No quantity, a quantity of 0 or no number: refused, nothing written;
    // a line deleted while the dialog is open is written to no line.
    void editRefusesAndFindsNoLine()
    {
        line("Meja 1", "A01", 10000, 10, 9000, 2);
        show("Meja 1");
        const QStringList before = rowsOf(kLines);
        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            // An empty quantity, "0" and "," are each refused with "Jumlah belum diisi". The
            // dialog stays open with focus back on quantity.
            for (const char* q : {"", "0", ","}) {
                retype(e->iQuantity, QLatin1String(q));
                QTest::keyClick(e->iQuantity, Qt::Key_Return);
                QVERIFY(e->isVisible());
                QCOMPARE(QApplication::focusWidget(), e->iQuantity);
            }
            // A valid quantity with a subtotal that is not a number is refused with "Harga belum
            // diisi". Escape then closes the dialog without a write.
            e->iSubtotal->setText("abc");
            retype(e->iQuantity, "2");
            QTest::keyClick(e->iQuantity, Qt::Key_Return);
            QVERIFY(e->isVisible());
            QTest::keyClick(e->iQuantity, Qt::Key_Escape);
        };
        keyOnLine(1, Qt::Key_Return);
        QCOMPARE(fx->ui->prompts(),
                 (QStringList{"Jumlah belum diisi", "Jumlah belum diisi", "Jumlah belum diisi", "Harga belum diisi"}));
        QCOMPARE(rowsOf(kLines), before);

        // A second line (id 2) exists so the check can show it was left untouched.
        line("Meja 1", "KOPI", 5000, 0, 5000, 1);
        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            app().DbConn().Execute("delete from Salecart where id=1");
            retype(e->iSubtotal, "1");
            QTest::keyClick(e->iSubtotal, Qt::Key_Return);
        };
        keyOnLine(1, Qt::Key_Return);
        QCOMPARE(rowsOf(kLines), QStringList{"2|Meja 1|KOPI|5000|0|5000|1|5000|1"});
        QCOMPARE(rowsOf("select price from SaleItems where code='A01'"), QStringList{"10000"});
    }

    // Another till deletes KOPI (number 2) and adds a line to Meja 2 that
    // takes number 2: Delete, Split, Edit and the tick of the KOPI row shown
    // touch nothing and say so in one sentence; the bill is not printed over
    // lines it does not show. Another till's change is shown within about a
    // second, no key pressed.
    void actsOnlyOnTheLinesShown()
    {
        line("Meja 1", "A01", 10000, 0, 10000, 1);
        line("Meja 1", "KOPI", 5000, 0, 5000, 4);
        show("Meja 1");
        platform::DbConnection other;
        OpenAnother(other, db());
        // Three OKs cover confirmation questions so a refusal, not an unanswered question, decides
        // the outcome.
        fx->ui->answers = {MsgOK, MsgOK, MsgOK};
        fx->ui->scripts["fEdit"] = [](platform::Form* f) {
            auto* e = static_cast<fEdit*>(f);
            retype(e->iSubtotal, "1");
            QTest::keyClick(e->iSubtotal, Qt::Key_Return);
        };
        auto* p = panel();
        // Three acts call the button handlers directly, and the fourth unticks the current row, so
        // each path meets the same stale row.
        const QList<std::function<void()>> acts = {[p] { p->cbDelete_Click(); }, [p] { p->cbSplit_Click(); },
                                                   [p] { p->cbEdit_Click(); },
                                                   [p] { p->ciCart->setSelected(p->ciCart->ListIndex(), false); }};
        for (const auto& act : acts) {
            // Each round first restores id 2 as Meja 1's KOPI and shows it. It then gives id 2 to
            // Meja 2 as AB2 through the other connection, so the row on screen no longer matches
            // the line that now has that number.
            other.Execute("update Salecart set charge='Meja 1', code='KOPI', price=5000, subtotal=5000, total=20000 "
                          "where id=2");
            show("Meja 1");
            other.Execute("update Salecart set charge='Meja 2', code='AB2', price=4000, subtotal=4000, total=16000 "
                          "where id=2");
            const QStringList before = rowsOf(kLines);
            panel()->ciCart->setListIndex(rowOfId(2));
            fx->ui->messages.clear();
            act();
            // Each act reports CartChangedText and leaves every row as it was.
            QCOMPARE(fx->ui->lastPrompt(), CartChangedText());
            QCOMPARE(rowsOf(kLines), before);
        }
        // The edit script typed a price of 1, but AB2's catalogue price is still 4000.
        QCOMPARE(rowsOf("select price from SaleItems where code='AB2'"), QStringList{"4000"});

        // A quantity change from the other connection makes the list stale. Ctrl+P is then refused
        // with CartChangedText, and no file appears at the configured port path.
        other.Execute("update Salecart set quantity=5, total=50000 where id=1");
        mMain::SetConfig("Port", fx->path("port.txt"));
        fx->ui->messages.clear();
        QTest::keyClick(fx->main, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(fx->ui->lastPrompt(), CartChangedText());
        QVERIFY(!QFile::exists(fx->path("port.txt")));

        other.Execute("update Salecart set quantity=6, total=60000 where id=1");
        // QTRY polls for up to 1500 ms with no input, until 6 × 10000 = 60000 appears in the first
        // line and in the total.
        QTRY_VERIFY_WITH_TIMEOUT(panel()->ciCart->List(2).contains("60,000"), 1500);
        QCOMPARE(panel()->ciTotalCart->Text(), QString("60,000"));
    }

    // Ctrl+M moves the charge to a new name with its warehouse; to a held
    // charge it joins that cart, which keeps its own warehouse.
    void moveHeldCharge()
    {
        line("Meja 1", "A01", 10000, 0, 10000, 1);
        line("Meja 1", "KOPI", 5000, 0, 5000, 1, false);
        line("Meja 2", "AB1", 3000, 0, 3000, 1);
        // pending rows hold each charge's warehouse, and show() takes Gudang A from Meja 1's row.
        app().DbConn().Execute("insert into pending values('Sale', 'Meja 1', 'Gudang A')");
        app().DbConn().Execute("insert into pending values('Sale', 'Meja 2', 'Gudang B')");
        show("Meja 1");
        QCOMPARE(panel()->ciWarehouse->Text(), QString("Gudang A"));

        // The move dialog opens with focus on the name box, which offers the other charge and the
        // customers. Typed "meja 9" is matched to the case shown, "Meja 9".
        fx->ui->scripts["fMove"] = [](platform::Form* f) {
            auto* m = static_cast<fMove*>(f);
            QCOMPARE(QApplication::focusWidget(), m->iCharge);
            QVERIFY(m->iCharge->findText("Meja 2") >= 0);
            QVERIFY(m->iCharge->findText("Budi") >= 0);
            QTest::keyClicks(QApplication::focusWidget(), "meja 9");
            QCOMPARE(m->iCharge->Text(), QString("Meja 9"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        panel()->ciCart->setFocus();
        QTest::keyClick(panel()->ciCart, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(fx->ui->shownModal, QStringList{"fMove"});
        // Both Meja 1 lines move, the unticked KOPI included, while Meja 2's line stays.
        QCOMPARE(rowsOf("select charge, code from Salecart order by id"),
                 (QStringList{"Meja 9|A01", "Meja 9|KOPI", "Meja 2|AB1"}));
        QCOMPARE(panel()->ciCharge->Text(), QString("Meja 9"));
        QCOMPARE(panel()->ciWarehouse->Text(), QString("Gudang A"));
        QCOMPARE(panel()->ciCart->ListCount(), 4);
        // The pending row is renamed to Meja 9 and keeps Gudang A. No Meja 1 entry remains in the
        // charge list.
        QCOMPARE(rowsOf("select charge, warehouse from pending order by charge"),
                 (QStringList{"Meja 2|Gudang B", "Meja 9|Gudang A"}));
        QCOMPARE(panel()->ciCharge->findText("Meja 1"), -1);
        QVERIFY(MoveWindow()->iCharge->Text().isEmpty());

        // Moving onto the held Meja 2 merges the carts. The warehouse shown becomes Meja 2's
        // Gudang B, and Meja 9's pending row is gone.
        fx->ui->scripts["fMove"] = [](platform::Form* f) {
            auto* m = static_cast<fMove*>(f);
            m->iCharge->setText("Meja 2");
            m->bSave->click();
        };
        panel()->cbMove->click();
        QCOMPARE(rowsOf("select charge, code from Salecart order by id"),
                 (QStringList{"Meja 2|A01", "Meja 2|KOPI", "Meja 2|AB1"}));
        QCOMPARE(panel()->ciCharge->Text(), QString("Meja 2"));
        QCOMPARE(panel()->ciWarehouse->Text(), QString("Gudang B"));
        QCOMPARE(rowsOf("select charge, warehouse from pending"), QStringList{"Meja 2|Gudang B"});
        // The list has 2 leading rows plus three lines, now all under Meja 2.
        QCOMPARE(panel()->ciCart->ListCount(), 5);

        // Esc hides the dialog and empties the name.
        fx->ui->scripts["fMove"] = [](platform::Form* f) {
            auto* m = static_cast<fMove*>(f);
            QTest::keyClicks(QApplication::focusWidget(), "Meja 5");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!m->isVisible());
        };
        // The dialog is closed with Escape, so nothing moves and the name box is empty again.
        panel()->cbMove->click();
        QVERIFY(MoveWindow()->iCharge->Text().isEmpty());
        QCOMPARE(rowsOf("select distinct charge from Salecart"), QStringList{"Meja 2"});
    }

    // A line or a scan into a cart re-priced or moved elsewhere: refused.
    void addsOnlyToTheCartShown()
    {
        line("Meja 1", "KOPI", 5000, 0, 5000, 2);
        show("Meja 1");
        platform::DbConnection other;
        OpenAnother(other, db());
        // The other connection re-prices the shown line. Adding KOPI from the panel's code field
        // is then refused rather than merged into it.
        other.Execute("update Salecart set price=6000, subtotal=6000, total=12000");
        type(panel()->ciCode, "KOPI");
        QTest::keyClick(panel()->ciQuantity, Qt::Key_Return);
        // The cart is moved to Meja 5 behind the panel. Setting the clock to SettleMs lets the
        // direct timer call treat "AB1" as a code that has come to rest.
        other.Execute("update Salecart set charge='Meja 5'");
        auto now = std::make_shared<qint64>(0);
        BarcodeWindow()->setClock([now] { return *now; });
        BarcodeWindow()->iCode->setText("AB1");
        *now = fBarcode::SettleMs;
        BarcodeWindow()->tScan_Timer();
        // Both additions report CartChangedText. Only the re-priced, moved KOPI line remains.
        QCOMPARE(fx->ui->prompts(), QStringList(2, CartChangedText()));
        QCOMPARE(rowsOf("select id, charge, code, total from Salecart"), QStringList{"1|Meja 5|KOPI|12000"});
    }

    // A blank name, or the charge's own, moves nothing; blanks are trimmed.
    void moveTakesAName()
    {
        show("Meja 1");
        fx->ui->scripts["fMove"] = [](platform::Form* f) {
            // "  " is refused as blank, and "Meja 1" is refused as the current name. " Meja 7 " is
            // trimmed and taken, even though Meja 1 has no lines.
            for (const char* name : {"  ", "Meja 1", " Meja 7 "}) {
                static_cast<fMove*>(f)->iCharge->setText(name);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        };
        panel()->cbMove->click();
        QCOMPARE(fx->ui->prompts(),
                 (QStringList{"Nama tujuan pindah belum diisi", "Nama tujuan pindah sama dengan nama yang sekarang"}));
        QCOMPARE(panel()->ciCharge->Text(), QString("Meja 7"));
    }

    // Typing "A" matches A01, AB1 and AB2. Down moves into the suggestion list, and Escape there
    // only hides the list and asks nothing.
    void escapeClosesOnlyTheSuggestions()
    {
        type(panel()->ciCode, "A");
        QTest::keyClick(panel()->ciCode, Qt::Key_Down);
        QTest::keyClick(panel()->ciItems, Qt::Key_Escape);
        QVERIFY(!panel()->ciItems->isVisible());
        QVERIFY(fx->ui->messages.isEmpty());
    }

    // Warehouse changed, then cart paid elsewhere: told; no empty pending row.
    void payOnlyWhatIsStillHeld()
    {
        line("Meja 1", "KOPI", 5000, 0, 5000, 2);
        show("Meja 1");
        // The panel holds Gudang A while the other connection sets Gudang B. The first payment is
        // refused with CartChangedText and the box is refreshed to Gudang B.
        panel()->ciWarehouse->setText("Gudang A");
        platform::DbConnection other;
        OpenAnother(other, db());
        other.Execute("update pending set warehouse='Gudang B'");
        type(panel()->ciPay, "20000");
        QTest::keyClick(panel()->ciPay, Qt::Key_Return);
        QCOMPARE(panel()->ciWarehouse->Text(), QString("Gudang B"));
        // The other connection books Meja 1's sale, so the cart is paid before the second Return.
        SaveHeader h;
        h.action = "Sale";
        h.charge = "Meja 1";
        h.date = QDate::currentDate();
        QVERIFY(SaveTransaction(other, h).saved);
        // The second attempt saves nothing and empties the pay field. It leaves one cash row, from
        // the other connection, and no pending row.
        QTest::keyClick(panel()->ciPay, Qt::Key_Return);
        QCOMPARE(fx->ui->prompts(),
                 (QStringList{CartChangedText(),
                              "Keranjang ini telah dibayar di komputer lain: "
                              "tidak ada yang disimpan di sini, dan keranjang kini tampil seperti adanya."}));
        QCOMPARE(panel()->ciPay->Text(), QString());
        QCOMPARE(rowsOf("select count(*) from cash union all select count(*) from pending"), (QStringList{"1", "0"}));
    }

    // A sale found booked after its answer was lost leaves no amount paid
    // standing on the emptied cart; a lost write of another kind found
    // booked leaves a cart with lines as it is.
    void aLateSaveClearsThePaidOfItsCart()
    {
        line("Meja 1", "KOPI", 5000, 0, 5000, 2);
        show("Meja 1");
        type(panel()->ciPay, "20000");
        fx->ui->answers = {MsgOK, MsgOK};
        // A settled write while the cart still has lines leaves the typed 20000, shown as 20,000.
        emit app().Session()->writeSettled(true, "saved");
        QCOMPARE(panel()->ciPay->Text(), QString("20,000"));
        // The cart is emptied and cartChanged is emitted first. The next settled save then clears
        // the amount paid.
        db().Execute("delete from Salecart");
        emit app().Session()->cartChanged();
        emit app().Session()->writeSettled(true, "saved");
        QCOMPARE(panel()->ciPay->Text(), QString());
    }

    // A charge chosen from the panel's list (a click, no typing) is the one
    // the add-line dialog adds under.
    void addLineUnderChosenCharge()
    {
        show("Meja 1");
        panel()->FillCiCharge();
        // The charge is picked by list index with no typing, and CurrentCharge already reports
        // Budi.
        panel()->ciCharge->setListIndex(panel()->ciCharge->findText("Budi"));
        QCOMPARE(panel()->CurrentCharge(), QString("Budi"));
        fx->ui->scripts["fCart"] = [](platform::Form* f) {
            auto* c = static_cast<fCart*>(f);
            QTest::keyClicks(c->ciCode, "KOPI");
            c->bSave->click();
            c->bClose->click();
        };
        panel()->ShowAddLine();
        QCOMPARE(rowsOf("select charge, code from Salecart"), QStringList{"Budi|KOPI"});
    }

    // Keypad "+" opens the add-line dialog; lines are added and merged with
    // the percent in `discount`, and the dialog stays open for the next one.
    void addLineDialog()
    {
        show("Meja 1");
        // "ab" gives two suggestions, AB1 and AB2, and no name, since no code matches exactly. Two
        // Backspaces clear it.
        fx->ui->scripts["fCart"] = [this](platform::Form* f) {
            auto* c = static_cast<fCart*>(f);
            QCOMPARE(QApplication::focusWidget(), c->ciCode);
            QTest::keyClicks(c->ciCode, "ab");
            QVERIFY(c->ciItems->isVisible());
            QCOMPARE(c->ciItems->ListCount(), 2);
            QVERIFY(c->ciName->Text().isEmpty());
            QTest::keyClick(c->ciCode, Qt::Key_Backspace);
            QTest::keyClick(c->ciCode, Qt::Key_Backspace);

            // "a01" finds A01 regardless of case. Its 10 percent of 10000 shows as a 1,000
            // discount and a 9,000 net price.
            QTest::keyClicks(c->ciCode, "a01");
            QVERIFY(!c->ciItems->isVisible());
            QCOMPARE(c->ciName->Text(), QString("Nasi Goreng"));
            QCOMPARE(c->ciDiscountN->Text(), QString("1,000"));
            QCOMPARE(c->ciSubtotal->Text(), QString("9,000"));
            QTest::keyClick(c->ciCode, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c->ciQuantity);
            retype(c->ciQuantity, "2");
            QCOMPARE(c->ciTotal->Text(), QString("18,000"));
            // Saving keeps the dialog open, empties the code, resets quantity to 1 and returns
            // focus to code. The panel list already shows the line (2 + 1 rows).
            QTest::keyClick(c->ciQuantity, Qt::Key_Return);
            QVERIFY(c->isVisible());
            QVERIFY(c->ciCode->Text().isEmpty());
            QCOMPARE(c->ciQuantity->Text(), QString("1"));
            QCOMPARE(QApplication::focusWidget(), c->ciCode);
            QCOMPARE(panel()->ciCart->ListCount(), 3);

            QTest::keyClicks(c->ciCode, "A01");
            retype(c->ciQuantity, "1.5");
            QTest::keyClick(c->ciQuantity, Qt::Key_Return);
            // An unknown code is reported and nothing is saved; focus goes back to the code field.
            QTest::keyClicks(c->ciCode, "XYZ");
            QTest::keyClick(c->ciCode, Qt::Key_Return);
            QTest::keyClick(c->ciQuantity, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c->ciCode);
            c->ciCode->setText("KOPI");
            // KOPI with quantity 0 is refused, with focus kept in quantity. Escape then closes the
            // dialog.
            retype(c->ciQuantity, "0");
            QTest::keyClick(c->ciQuantity, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c->ciQuantity);
            QTest::keyClick(c->ciQuantity, Qt::Key_Escape);
            QVERIFY(!c->isVisible());
        };
        QTest::keyClick(panel()->ciCart, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(fx->ui->shownModal, QStringList{"fCart"});
        QCOMPARE(fx->ui->prompts(),
                 (QStringList{"Item dengan Kode 'XYZ' tidak ditemukan, coba Kode lain", "Jumlah belum diisi"}));
        QCOMPARE(rowsOf(kLines), QStringList{"1|Meja 1|A01|10000|10|9000|3.5|31500|1"});
        QVERIFY(CartWindow()->ciCode->Text().isEmpty());
        QCOMPARE(panel()->ciTotalCart->Text(), QString("31,500"));

        // F11 opens it again, empty; a line under the empty charge shows at once.
        show(QString());
        fx->ui->scripts["fCart"] = [this](platform::Form* f) {
            auto* c = static_cast<fCart*>(f);
            QCOMPARE(c->ciQuantity->Text(), QString("1"));
            QTest::keyClicks(c->ciCode, "KOPI");
            c->bSave->click();
            QCOMPARE(panel()->ciCart->ListCount(), 3);
        };
        QTest::keyClick(panel()->ciCart, Qt::Key_F11);
        // The new line has an empty charge, keeps KOPI's percent 20 and has a net 4000.
        QCOMPARE(rowsOf("select id, charge, code, discount, subtotal from Salecart where id=2"),
                 QStringList{"2||KOPI|20|4000"});
    }

    // The barcode window takes a code that has come to rest, one unit a
    // scan; a code still arriving waits, an unknown one is dropped.
    void barcodeScans()
    {
        line("Meja 1", "A01", 10000, 1000, 9000, 1);
        show("Meja 1");
        // The window's clock is the test's: a code rests exactly as long as
        // the test says, however busy the machine.
        auto now = std::make_shared<qint64>(0);
        fx->ui->scripts["fBarcode"] = [now](platform::Form* f) {
            auto* b = static_cast<fBarcode*>(f);
            // The timer is disabled so scans happen only at the direct tScan_Timer calls, at times
            // the test sets.
            b->tScan->setEnabled(false);
            b->setClock([now] { return *now; });
            QCOMPARE(QApplication::focusWidget(), b->iCode);
            // "ko" shows as "KO". One millisecond short of SettleMs the code is still arriving and
            // is not taken.
            QTest::keyClicks(b->iCode, "ko");
            *now += fBarcode::SettleMs - 1;
            b->tScan_Timer();
            QCOMPARE(b->iCode->Text(), QString("KO"));
            // Once "KOPI" has rested for SettleMs, the field is empty again. With the scan after
            // it, KOPI ends at quantity 2, one unit per scan.
            QTest::keyClicks(b->iCode, "pi");
            QTest::keyClick(b->iCode, Qt::Key_Return);
            *now += fBarcode::SettleMs;
            b->tScan_Timer();
            QVERIFY(b->iCode->Text().isEmpty());
            QTest::keyClicks(b->iCode, "KOPI");
            *now += fBarcode::SettleMs;
            b->tScan_Timer();
            // The unknown "ZZZ" is dropped and the field emptied, with no message, as the empty
            // messages check below confirms.
            QTest::keyClicks(b->iCode, "ZZZ");
            *now += fBarcode::SettleMs;
            b->tScan_Timer();
            QVERIFY(b->iCode->Text().isEmpty());
            QTest::keyClicks(b->iCode, "A01");
            *now += fBarcode::SettleMs;
            b->tScan_Timer();
            QTest::keyClick(b->iCode, Qt::Key_Escape);
        };
        panel()->ciCart->setFocus();
        QTest::keyClick(panel()->ciCart, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(fx->ui->shownModal, QStringList{"fBarcode"});
        QVERIFY(fx->ui->messages.isEmpty());
        QCOMPARE(rowsOf(kLines),
                 (QStringList{"1|Meja 1|A01|10000|1000|9000|2|18000|1", "2|Meja 1|KOPI|5000|20|5000|2|10000|1"}));
        QCOMPARE(panel()->ciCart->ListCount(), 4);
        QCOMPARE(QApplication::focusWidget(), panel()->ciCart);
        QVERIFY(BarcodeWindow()->iCode->Text().isEmpty());
    }
};

// The test object is built and run by QTest::qExec, and its result is returned: 0 when every case
// passes.
int runCartOpsTests(int argc, char** argv)
{
    TestCartOps t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_cart_ops.moc"
