/*
 * Builds the edit-line dialog and keeps its three figures linked. A quantity change sets the total
 * to quantity × net price. A key released in the total sets the net price to total ÷ quantity. A
 * key released in the net price goes through the quantity path. Save checks the quantity, then
 * both amounts, then signs and fit, and passes a LineEdit with the caller's LineAction and Line to
 * EditCartLine. Close resets the net price and quantity and hides the dialog, so the one instance
 * is ready for its next opening.
 */
#include "cashier/fedit.h"

#include "cashier/itementry.h"
#include "cashier/keyup.h"
#include "cashier/model/arithmetic.h"
#include "cashier/model/cartwrites.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "platform/keys.h"
#include "shell/fmain.h"

using namespace platform;
using namespace mMain;
using namespace cashier;

fEdit* EditWindow()
{
    return app().form<fEdit>();
}

fEdit::fEdit() : Form(QStringLiteral("fEdit"), QStringLiteral("Ubah"))
{
    setFixedSize(330, 160);
    // The three figure boxes share one layout: right-aligned at x 116, 140 by 24, with 15 passed
    // to PlaceBox, marked as figures and given focus colours. Only the y and the starting text
    // differ.
    auto box = [this](const char* name, const QString& text, int y) {
        auto* t = PlaceBox(this, QLatin1String(name), 116, y, 140, 24, 15);
        t->setAlignment(Qt::AlignRight);
        t->Figure = true;
        t->setText(text);
        FocusColours(t);
        return t;
    };
    cSubtotal = PlaceLabel(this, QStringLiteral("cSubtotal"), QStringLiteral("Sub Total:"), 12, 12, 100, 24);
    cQuantity = PlaceLabel(this, QStringLiteral("cQuantity"), QStringLiteral("Jumlah:"), 12, 42, 100, 24);
    cTotal = PlaceLabel(this, QStringLiteral("cTotal"), QStringLiteral("Total:"), 12, 72, 100, 24);
    iSubtotal = box("iSubtotal", QStringLiteral("0"), 12);
    iQuantity = box("iQuantity", QStringLiteral("1"), 42);
    iTotal = box("iTotal", QStringLiteral("0"), 72);
    for (TextBox* amount : {iSubtotal, iTotal})
        amount->FigureMessage = QStringLiteral("Harga belum diisi");
    iQuantity->FigureMessage = QStringLiteral("Jumlah belum diisi");
    iQuantity->FigureDecimals = true;
    iUnit = PlaceLabel(this, QStringLiteral("iUnit"), QString(), 262, 42, 60, 24);
    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(124, 118, 92, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(224, 118, 92, 30);

    // The net price and total recompute each other only on key release. Their Change handlers only
    // format. So a figure that code writes into one box does not start a recomputation back into
    // the other.
    iQuantity->Change = [this] { iQuantity_Change(); };
    iSubtotal->Change = [this] { iSubtotal_Change(); };
    iTotal->Change = [this] { iTotal_Change(); };
    OnKeyUp(iSubtotal, QStringLiteral("iSubtotal.KeyUp"), [this] { iSubtotal_KeyUp(); });
    OnKeyUp(iTotal, QStringLiteral("iTotal.KeyUp"), [this] { iTotal_KeyUp(); });
    iSubtotal->events.KeyDown = [this](int& k, int s) { iSubtotal_KeyDown(k, s); };
    iQuantity->events.KeyDown = [this](int& k, int s) { iQuantity_KeyDown(k, s); };
    iTotal->events.KeyDown = [this](int& k, int s) { iTotal_KeyDown(k, s); };
    iSubtotal->events.KeyPress = [this](int& a) { iSubtotal_KeyPress(a); };
    iQuantity->events.KeyPress = [this](int& a) { iQuantity_KeyPress(a); };
    iTotal->events.KeyPress = [this](int& a) { iTotal_KeyPress(a); };
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };
}

void fEdit::Form_Activate()
{
    iQuantity->setFocus();
}

void fEdit::bClose_Click()
{
    iSubtotal->setText(QStringLiteral("0"));
    iQuantity->setText(QStringLiteral("1"));
    Hide();
}

// The figures are read before anything is written: a quantity that is not
// a number above 0 would write no valid line, and a net price or total that
// is not a number would put a price of 0 into the catalogue (a negative one
// a price below 0).
void fEdit::bSave_Click()
{
    if (!FiguresRead({iQuantity}))
        return;
    // The quantity is checked alone first, so its refusal comes before any price refusal.
    // QuantityOf gives 0 for text it cannot read, so the q <= 0 test refuses that as well as "0"
    // or "-2".
    const double q = QuantityOf(iQuantity->Text());
    if (q <= 0) {
        MsgWarn(QStringLiteral("Jumlah belum diisi"), MsgTitleWarn);
        iQuantity->setFocus();
        return;
    }
    if (!FiguresRead({iSubtotal, iTotal}))
        return;
    LineEdit e;
    e.quantity = q;
    bool ok = false;
    // The net price is parsed first, then the total. The first that does not parse stops Save with
    // the focus on it, and nothing is written.
    for (auto [field, value] : {std::pair{iSubtotal, &e.subtotal}, std::pair{iTotal, &e.total}}) {
        *value = ParseAmount(field->Text(), &ok);
        if (!ok) {
            MsgWarn(QStringLiteral("Harga belum diisi"), MsgTitleWarn);
            field->setFocus();
            return;
        }
    }
    if (!NoNegativePrice({iSubtotal, iTotal}) || !FiguresFit({iSubtotal, iQuantity, iTotal}))
        return;
    ShopSession* session = app().Session();
    if (!session)
        return;
    // The session tells the cart (and, for a new price, the catalogue) what
    // changed; a line changed elsewhere meanwhile is shown as it is now.
    if (EditCartLine(*session, LineAction, Line, e) == EditOutcome::Gone)
        MsgWarn(CartChangedText(), MsgTitleWarn);
    // The dialog unloads whether the edit was written or the cart had changed.
    Unload();
}

void fEdit::iQuantity_Change()
{
    // An emptied net price is put back as 0 so the total has a figure to multiply. For example,
    // quantity 3 at net 2500 gives a total of 7500.
    if (iSubtotal->Text().isEmpty())
        iSubtotal->setText(QStringLiteral("0"));
    iTotal->setText(LineTotalText(iQuantity->Text(), iSubtotal->Text()));
}

void fEdit::iSubtotal_Change()
{
    FormatNumberBox(iSubtotal);
}

void fEdit::iTotal_Change()
{
    FormatNumberBox(iTotal);
}

void fEdit::iSubtotal_KeyUp()
{
    iQuantity_Change();
}

void fEdit::iTotal_KeyUp()
{
    // An emptied total becomes 0, and NetFromTotalText then gives a net price of 0. Quantity 4
    // with total 10000 gives 2500. When the quantity reads as 0 and a net price is shown, no value
    // comes back and the net price stays as it is.
    if (iTotal->Text().isEmpty())
        iTotal->setText(QStringLiteral("0"));
    if (const auto net = NetFromTotalText(iTotal->Text(), iQuantity->Text(), iSubtotal->Text()))
        iSubtotal->setText(*net);
}

void fEdit::iSubtotal_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSave_Click();
    else if (KeyCode == vbKeyDown)
        iQuantity->setFocus();
}

void fEdit::iQuantity_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSave_Click();
    else if (KeyCode == vbKeyUp)
        iSubtotal->setFocus();
    else if (KeyCode == vbKeyDown)
        iTotal->setFocus();
}

void fEdit::iTotal_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSave_Click();
    else if (KeyCode == vbKeyUp)
        iQuantity->setFocus();
}

void fEdit::iSubtotal_KeyPress(int& KeyAscii)
{
    KeyAscii = FigureKey(KeyAscii);
}

void fEdit::iQuantity_KeyPress(int& KeyAscii)
{
    KeyAscii = FigureKey(KeyAscii);
}

void fEdit::iTotal_KeyPress(int& KeyAscii)
{
    KeyAscii = FigureKey(KeyAscii);
}
