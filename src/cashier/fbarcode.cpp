/*
 * A barcode window turns each code that has come to rest in its one text field into a cart scan.
 * Every change stamps the time from m_clock; a one-second timer takes the code only once it is
 * non-empty and has stood SettleMs unchanged. It then passes the till's action and charge and the
 * panel's shown lines to cashier::ScanIntoCart and empties the field. Enter is swallowed, so only
 * a tick ever adds.
 */
#include "cashier/fbarcode.h"

#include "cashier/model/cartwrites.h"
#include "core/app.h"
#include "core/mmain.h"
#include "platform/keys.h"

#include <chrono>

using namespace platform;
using namespace mMain;

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

fBarcode* BarcodeWindow()
{
    return app().form<fBarcode>();
}

// The clock starts as steadyMs; setClock swaps it and restamps m_changedAt, so a rest is always
// measured on one clock.
fBarcode::fBarcode() : Form(QStringLiteral("fBarcode"), QStringLiteral("Barcode")), m_clock(steadyMs)
{
    setFixedSize(360, 110);
    cScan = PlaceLabel(this, QStringLiteral("cScan"), QStringLiteral("Scan Barcode:"), 12, 14, 110, 24);
    iCode = new TextBox(this, QStringLiteral("iCode"));
    iCode->setGeometry(126, 14, 220, 24);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(254, 66, 92, 30);
    tScan = new Timer(this, QStringLiteral("tScan"), 1000);

    iCode->Change = [this] { iCode_Change(); };
    iCode->events.KeyDown = [this](int& k, int s) { iCode_KeyDown(k, s); };
    iCode->events.KeyPress = [this](int& a) { iCode_KeyPress(a); };
    iCode->events.GotFocus = [this] { iCode_GotFocus(); };
    iCode->events.LostFocus = [this] { iCode_LostFocus(); };
    bClose->Click = [this] { bClose_Click(); };
    tScan->Tick = [this] { tScan_Timer(); };
    m_changedAt = m_clock();
    tScan->setEnabled(true);
}

void fBarcode::iCode_GotFocus()
{
    FocusOn(iCode);
}

void fBarcode::iCode_LostFocus()
{
    FocusOff(iCode);
}

void fBarcode::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_changedAt = m_clock();
}

void fBarcode::Form_Activate()
{
    iCode->setFocus();
}

void fBarcode::iCode_Change()
{
    m_changedAt = m_clock();
}

void fBarcode::iCode_KeyDown(int& KeyCode, int)
{
    // Enter does nothing: the tick takes the code.
    if (KeyCode == vbKeyReturn)
        KeyCode = 0;
}

void fBarcode::iCode_KeyPress(int& KeyAscii)
{
    KeyAscii = UpperKey(KeyAscii);
}

void fBarcode::bClose_Click()
{
    iCode->setText(QString());
    Hide();
    emit closed();
}

void fBarcode::tScan_Timer()
{
    const QString code = iCode->Text();
    // Example: a code last changed at 1000 ms is skipped by a tick at 1200 (200 < 300) and taken
    // by the tick at 2200.
    if (code.isEmpty() || m_clock() - m_changedAt < SettleMs)
        return;
    const TillState& till = Till();
    const QString action = till.action();
    // With no action the code is dropped without a scan, whereas a missing session leaves the code
    // in place for the next tick.
    if (action.isEmpty()) {
        iCode->setText(QString());
        return;
    }
    ShopSession* session = app().Session();
    if (!session)
        return;
    const cashier::ScanOutcome outcome = cashier::ScanIntoCart(*session, action, till.charge(), code,
                                                               ShownCart ? ShownCart() : QList<cashier::CartLine>());
    iCode->setText(QString());
    // Changed still counts as a scan: the field is already empty and focus returns below.
    if (outcome == cashier::ScanOutcome::Changed)
        MsgWarn(cashier::CartChangedText(), MsgTitleWarn);
    // Only a code not in the catalogue skips the refocus.
    if (outcome == cashier::ScanOutcome::NotInCatalogue)
        return;
    iCode->setFocus();
}
