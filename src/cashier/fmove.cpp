/*
 * Builds the move dialog, fills its combo with the names a held charge can move to, and carries
 * out the move. Save reads the till's current action and charge and lets CheckMoveName refuse a
 * blank or unchanged target. It then passes the lines in Shown to MoveCharge over the session. A
 * cart that no longer matches is reported, and the dialog unloads either way. Browse opens the
 * picker registered in the constructor onto the same combo.
 */
#include "cashier/fmove.h"

#include "cashier/model/cart.h"
#include "cashier/model/cartops.h"
#include "cashier/model/cartwrites.h"
#include "catalogue/model/catalogue.h"
#include "catalogue/picker.h"
#include "core/app.h"
#include "core/mmain.h"
#include "data/owntext.h"
#include "platform/keys.h"

using namespace platform;
using namespace mMain;

fMove* MoveWindow()
{
    return app().form<fMove>();
}

fMove::fMove() : Form(QStringLiteral("fMove"), QStringLiteral("Pindah"))
{
    setFixedSize(400, 130);
    Frame1 = new Frame(this, QStringLiteral("Frame1"), QString());
    Frame1->setGeometry(8, 4, 384, 70);
    cMoveTo = PlaceLabel(Frame1, QStringLiteral("cMoveTo"), QStringLiteral("Pindah ke:"), 10, 24, 80, 24);
    iCharge = new ComboBox(Frame1, QStringLiteral("iCharge"), true);
    iCharge->setGeometry(94, 24, 190, 24);
    iCharge->lineEdit()->setMaxLength(cashier::kChargeLength);
    bBrowse = new WanButton(Frame1, QStringLiteral("bBrowse"), QStringLiteral("&Browse"));
    bBrowse->setGeometry(290, 22, 84, 28);
    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(200, 86, 92, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(300, 86, 92, 30);

    iCharge->events.KeyDown = [this](int& k, int s) { iCharge_KeyDown(k, s); };
    iCharge->events.KeyPress = [this](int& a) { iCharge_KeyPress(a); };
    bSave->Click = [this] { bSave_Click(); };
    bBrowse->Click = [this] { bBrowse_Click(); };
    bClose->Click = [this] { bClose_Click(); };
    // The handle kept here lets Browse later open the Charge picker onto iCharge, returning names
    // as picker::Value::Name asks.
    m_chargeTarget = picker::Register(QStringLiteral("fMove.iCharge"), iCharge, picker::Value::Name, false);
}

// The charges of the cashier's action: its contacts, then every other
// non-empty held charge; the typed text stays.
void fMove::FilliCharge()
{
    // In one insertion, and left as it is when the names are unchanged.
    iCharge->SetItems(cashier::ChargeNames(app().DbConn(), Till().action()));
}

void fMove::Form_Activate()
{
    // The list is refilled on every activation, so names held since the last opening appear.
    FilliCharge();
    iCharge->setFocus();
}

void fMove::iCharge_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn) {
        // Zeroing KeyCode consumes Enter, so the combo does not also act on it after Save has run.
        KeyCode = 0;
        bSave_Click();
    }
}

void fMove::iCharge_KeyPress(int& KeyAscii)
{
    // ProperKey is given the text outside the selection, which is what remains once the typed key
    // replaces a selection.
    KeyAscii = ProperKey(KeyAscii, iCharge->UnselectedText());
}

void fMove::bSave_Click()
{
    TillState& till = Till();
    const QString action = till.action();
    // With no action in the till there is no cart to move; Save returns and the dialog stays open.
    if (action.isEmpty())
        return;
    ShopSession* session = app().Session();
    if (!session)
        return;
    const QString to = iCharge->Text();
    // A name that is none is told here, and the dialog stays for another.
    switch (cashier::CheckMoveName(till.charge(), to)) {
    case cashier::MoveName::Blank:
        MsgWarn(OwnText("cMoveBlank", QStringLiteral("Nama tujuan pindah belum diisi")), MsgTitleWarn);
        iCharge->setFocus();
        return;
    case cashier::MoveName::Same:
        MsgWarn(OwnText("cMoveSame", QStringLiteral("Nama tujuan pindah sama dengan nama yang sekarang")),
                MsgTitleWarn);
        iCharge->setFocus();
        return;
    case cashier::MoveName::Fit: break;
    }
    // MoveCharge gets the charge the till still holds and the lines shown at opening. When it
    // returns false, the operator is told the cart changed. The dialog unloads in both cases.
    if (!cashier::MoveCharge(*session, action, till.charge(), to, Shown))
        MsgWarn(cashier::CartChangedText(), MsgTitleWarn);
    Unload();
}

void fMove::bBrowse_Click()
{
    picker::Open(QStringLiteral("Charge"), m_chargeTarget);
}

void fMove::bClose_Click()
{
    // Close empties the typed name before hiding, so the next opening starts blank.
    iCharge->setText(QString());
    Hide();
}
