/*
 * Runs the contact dialog: five text fields, a save button and a close button. Each activation
 * picks the table from the opener's tag and, for an edit, snapshots the record being edited. Save
 * checks code and name, then either adds the contact and clears the fields for the next one, or
 * writes the edit against the snapshot and closes. An opener that calls LoadRecord before showing
 * the dialog fills the fields and the snapshot together; closing clears both.
 */
#include "catalogue/fcharge.h"

#include "catalogue/fmaster.h"
#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "platform/keys.h"

using namespace platform;
using namespace mMain;

fCharge* ChargeWindow()
{
    return app().form<fCharge>();
}

fCharge::fCharge() : Form(QStringLiteral("fCharge"), QStringLiteral("Charge"))
{
    setFixedSize(430, 250);
    Frame1 = new Frame(this, QStringLiteral("Frame1"), QString());
    Frame1->setGeometry(12, 8, 406, 184);
    // Places a label and its box on row r of the frame, 32 pixels apart: row 0 at y 18, row 4
    // (fax) at y 146.
    auto row = [this](const QString& label, const QString& caption, const QString& field, int r, int width, Label** l) {
        *l = PlaceLabel(Frame1, label, caption, 12, 18 + r * 32, 90, 24);
        return PlaceBox(Frame1, field, 106, 18 + r * 32, width, 24, 50);
    };
    iCode = row(QStringLiteral("cCode"), QStringLiteral("Kode:"), QStringLiteral("iCode"), 0, 120, &cCode);
    iCode->setMaxLength(8);
    iName = row(QStringLiteral("cName"), QStringLiteral("Nama:"), QStringLiteral("iName"), 1, 288, &cName);
    iAddress =
        row(QStringLiteral("cAddress"), QStringLiteral("Alamat:"), QStringLiteral("iAddress"), 2, 288, &cAddress);
    iPhone = row(QStringLiteral("cPhone"), QStringLiteral("Telepon:"), QStringLiteral("iPhone"), 3, 200, &cPhone);
    iFax = row(QStringLiteral("cFax"), QStringLiteral("Fax:"), QStringLiteral("iFax"), 4, 200, &cFax);

    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(228, 204, 90, 32);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(328, 204, 90, 32);

    QWidget* order[] = {iCode, iName, iAddress, iPhone, iFax, bSave, bClose};
    // Links each control to the one after it, so Tab runs code, name, address, phone, fax, save,
    // close; the bound stops one short because the last control has no successor.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (TextBox* t : {iCode, iName, iAddress, iPhone, iFax})
        FocusColours(t);
    // The fax field is left out because Enter there saves instead of moving on.
    for (TextBox* t : {iCode, iName, iAddress, iPhone})
        EnterSendsTab(this, t);
    iFax->events.KeyDown = [this](int& KeyCode, int Shift) { iFax_KeyDown(KeyCode, Shift); };
    UpperKeys(iCode);
    ProperKeys(iName);
    ProperKeys(iAddress);
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };
}

void fCharge::Form_Activate()
{
    // PanelTable is used only when it names a contact table; otherwise, as when the list window
    // gives an empty name, TableName keeps its earlier value.
    if (bSave->Tag == QLatin1String("fMain")) {
        if (catalogue::IsContactTable(PanelTable))
            TableName = PanelTable;
    } else if (fMaster* m = MasterWindow()) {
        // The table the list window shows (its warehouse mode, or the
        // contacts of the action of whichever window opened it).
        if (!m->TableName.isEmpty())
            TableName = m->TableName;
    }
    // Runs after TableName is settled and after any LoadRecord by the opener; an edit opened
    // without LoadRecord takes the fields as shown as the record to edit.
    keepLoaded();
    iCode->setFocus();
}

void fCharge::iFax_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSave_Click();
}

catalogue::Contact fCharge::fieldsContact() const
{
    return {catalogue::Stored(iCode->Text()), catalogue::Stored(iName->Text()), iAddress->Text(), iPhone->Text(),
            iFax->Text()};
}

void fCharge::keepLoaded()
{
    // An opener that fills the fields itself opens the record they show.
    if (isAdd() || m_hasLoaded)
        return;
    // The code is kept as shown rather than through Stored; name and the rest are read as the save
    // reads them.
    m_loaded = fieldsContact();
    m_loaded.code = iCode->Text();
    // Stays set until bClose_Click, so later activations while the dialog is open keep this first
    // snapshot.
    m_hasLoaded = true;
}

void fCharge::bSave_Click()
{
    // Returns nothing, so each check can end the method with return refuse(...).
    const auto refuse = [](const QString& message, QWidget* field) {
        MsgWarn(message, MsgTitleWarn);
        field->setFocus();
    };
    const catalogue::Contact c = fieldsContact();
    if (c.code.isEmpty())
        return refuse(QStringLiteral("Kode belum diisi"), iCode);
    if (c.name.isEmpty())
        return refuse(QStringLiteral("Nama belum diisi"), iName);

    // After an add the dialog stays open with empty fields for the next contact; only a taken code
    // keeps the typed fields, with the cursor on the code.
    if (isAdd()) {
        const catalogue::Outcome added =
            Write(NewsCatalogue, [&](DbConnection& db) { return catalogue::AddContact(db, TableName, c); });
        if (added == catalogue::Outcome::Taken)
            return refuse(catalogue::DuplicateMessage(c.code), iCode);
        clearFields();
        iCode->setFocus();
        return;
    }
    // A taken code keeps the dialog open; a record gone since it was loaded is reported, and the
    // dialog then closes as after a save.
    switch (Write(WriteKind{NewsCatalogue, {}, NewsCatalogue},
                  [&](DbConnection& db) { return catalogue::EditContact(db, TableName, m_loaded, c); })) {
    case catalogue::Outcome::Taken: return refuse(catalogue::DuplicateMessage(c.code), iCode);
    case catalogue::Outcome::Gone: MsgWarn(catalogue::GoneMessage(m_loaded.code), MsgTitleWarn); break;
    case catalogue::Outcome::Saved: break;
    }
    bClose_Click();
}

void fCharge::clearFields()
{
    for (TextBox* t : {iCode, iName, iAddress, iPhone, iFax})
        t->setText(QString());
}

void fCharge::bClose_Click()
{
    // Reset so the next edit takes its own snapshot on activation instead of reusing this one.
    m_hasLoaded = false;
    clearFields();
    Hide();
}

void fCharge::LoadRecord(const platform::DbRecordset& rs)
{
    auto field = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).toString(); };
    iCode->setText(field("Code"));
    iName->setText(field("Name"));
    iAddress->setText(field("Address"));
    iPhone->setText(field("Phone"));
    iFax->setText(field("Fax"));
    // What the operator leaves as loaded is not written back: another
    // workstation may have changed it since.
    m_loaded = {field("Code"), field("Name"), field("Address"), field("Phone"), field("Fax")};
    // Set before the opener shows the dialog, so keepLoaded on activation leaves this snapshot
    // alone.
    m_hasLoaded = true;
}
