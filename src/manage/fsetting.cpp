/*
 * Shows and saves the shop's settings: company, address, phone, three receipt messages, printer
 * port and the warehouse switch. Each activation reloads the fields from the database through
 * showStored, which also keeps what it read in m_loaded. A save first checks the port. It then
 * hands m_loaded and the edited values to SaveShopSettings inside Write, and reloads the fields so
 * they show what is stored now. Enter moves through the text fields in tab order, and on the port
 * it saves.
 */
#include "manage/fsetting.h"

#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "manage/model/settings.h"
#include "platform/keys.h"
#include "shell/fmain.h"

using namespace platform;

fSetting::fSetting() : Form(QStringLiteral("fSetting"), QStringLiteral("Setting"))
{
    setFixedSize(470, 420);
    // lx is the label column, fx and fw the field column's left edge and width, and h the row
    // height; each label is fx - lx - 6 wide, leaving a gap before its field.
    const int lx = 12, fx = 110, fw = 330, h = 24;

    Frame1 = new Frame(this, QStringLiteral("Frame1"), QString());
    Frame1->setGeometry(10, 8, 450, 116);
    // Places a box in the field column at row y of the given parent.
    auto field = [&](QWidget* parent, const QString& name, int y) { return PlaceBox(parent, name, fx, y, fw, h); };
    cCompany = PlaceLabel(Frame1, QStringLiteral("cCompany"), QStringLiteral("Perusahaan:"), lx, 16, fx - lx - 6, h);
    iCompany = field(Frame1, QStringLiteral("iCompany"), 16);
    cAddress = PlaceLabel(Frame1, QStringLiteral("cAddress"), QStringLiteral("Alamat:"), lx, 48, fx - lx - 6, h);
    iAddress = field(Frame1, QStringLiteral("iAddress"), 48);
    cPhone = PlaceLabel(Frame1, QStringLiteral("cPhone"), QStringLiteral("Telepon:"), lx, 80, fx - lx - 6, h);
    iPhone = field(Frame1, QStringLiteral("iPhone"), 80);

    cNote = new Frame(this, QStringLiteral("cNote"), QStringLiteral("Nota"));
    cNote->setGeometry(10, 130, 450, 116);
    iMessage1 = field(cNote, QStringLiteral("iMessage1"), 20);
    iMessage2 = field(cNote, QStringLiteral("iMessage2"), 52);
    iMessage3 = field(cNote, QStringLiteral("iMessage3"), 84);
    // The message boxes have no labels, so they are widened from the label column across the
    // frame, keeping the y that field gave them.
    for (TextBox* t : {iMessage1, iMessage2, iMessage3})
        t->setGeometry(lx, t->y(), 426, h);

    cPrinter = new Frame(this, QStringLiteral("cPrinter"), QStringLiteral("Printer:"));
    cPrinter->setGeometry(10, 252, 450, 110);
    cPort = PlaceLabel(cPrinter, QStringLiteral("cPort"), QStringLiteral("Port:"), lx, 24, fx - lx - 6, h);
    iPort = new ComboBox(cPrinter, QStringLiteral("iPort"), true);
    iPort->setGeometry(fx, 24, fw, h);
    // The port text is checked only when saving, by PrinterPortRefusal, not when it is entered.
    for (const char* port : {"Default", "LPT1", "LPT2", "COM1", "COM2"})
        iPort->AddItem(QString::fromLatin1(port));
    iWarehouse = new CheckBox(cPrinter, QStringLiteral("iWarehouse"), QStringLiteral("&Gudang"));
    iWarehouse->setGeometry(fx, 62, fw, h);

    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(262, 378, 96, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(364, 378, 96, 30);

    const QList<QWidget*> order = {iCompany,  iAddress, iPhone,     iMessage1, iMessage2,
                                   iMessage3, iPort,    iWarehouse, bSave,     bClose};
    // Each control tabs to the next one in the list; bClose, the last, gets no successor here.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter walks the fields in tab order; on the port, last of the walk, it
    // saves.
    for (TextBox* t : {iCompany, iAddress, iPhone, iMessage1, iMessage2, iMessage3}) {
        mMain::FocusColours(t);
        mMain::EnterSendsTab(this, t);
        if (t != iPhone)
            mMain::ProperKeys(t);
    }
    iPort->events.KeyDown = [this](int& k, int s) { iPort_KeyDown(k, s); };
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };
}

void fSetting::Form_Activate()
{
    // Every showing starts from what is stored; unsaved edits of an earlier
    // showing are gone.
    showStored();
    iCompany->setFocus();
}

void fSetting::showStored()
{
    // Each call replaces m_loaded, which is the baseline that a later save compares against.
    m_loaded = manage::ReadShopSettings(app().DbConn());
    iCompany->setText(m_loaded.company);
    iAddress->setText(m_loaded.address);
    iPhone->setText(m_loaded.phone);
    iMessage1->setText(m_loaded.message1);
    iMessage2->setText(m_loaded.message2);
    iMessage3->setText(m_loaded.message3);
    iPort->setText(m_loaded.port);
    // The checkbox holds 1 for on and 0 for off, and bSave_Click reads it back as Value() == 1.
    iWarehouse->setValue(m_loaded.warehouse ? 1 : 0);
}

void fSetting::iPort_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn) {
        // Setting the key code to 0 consumes Enter, so it is not handled further after the save.
        KeyCode = 0;
        bSave_Click();
    }
}

void fSetting::bSave_Click()
{
    manage::ShopSettings edited;
    edited.company = iCompany->Text();
    edited.address = iAddress->Text();
    edited.phone = iPhone->Text();
    edited.message1 = iMessage1->Text();
    edited.message2 = iMessage2->Text();
    edited.message3 = iMessage3->Text();
    edited.port = iPort->Text();
    edited.warehouse = iWarehouse->Value() == 1;
    // An empty refusal means the port is accepted; otherwise nothing is written and focus goes
    // back to the port.
    const QString refusal = mMain::PrinterPortRefusal(edited.port);
    if (!refusal.isEmpty()) {
        mMain::MsgWarn(refusal, mMain::MsgTitleWarn);
        iPort->setFocus();
        return;
    }
    // Only what the operator changed is written: another till's settings
    // saved meanwhile stay, and show here once saved.
    Write(NewsSettings, [&](platform::DbConnection& db) { return manage::SaveShopSettings(db, m_loaded, edited); });
    // Reloading also renews m_loaded, so a second save compares against what the first one stored.
    showStored();
    mMain::MsgInfo(QStringLiteral("Setting telah tersimpan"), mMain::MsgTitleInfo);
    iCompany->setFocus();
}

void fSetting::bClose_Click()
{
    // Returns the main window to the menu tab before hiding; when there is no main window, it only
    // hides.
    if (fMain* m = MainWindow())
        m->TabActive(app().MenuControl);
    Hide();
}
