/*
 * One dialog class serves both link sides: m_side picks the form name, the items table that fills
 * the code list and that iCode_Click looks codes up in, the picker's table and the saved message.
 * Opened from the detail window, it reads that window's stock code at save time and writes the
 * link through stock::SaveLink under stock news, which reloads the detail window's lists. After a
 * successful save the code and quantity clear and the code list is read again, ready for the next
 * link; closing clears them too.
 */
#include "stock/finout.h"

#include "catalogue/model/catalogue.h"
#include "catalogue/picker.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "platform/keys.h"
#include "stock/fdetail.h"

using namespace platform;

fIn* InWindow()
{
    return app().form<fIn>();
}

fOut* OutWindow()
{
    return app().form<fOut>();
}

fInOut::fInOut(stock::Side side)
    : Form(side == stock::Side::Shop ? QStringLiteral("fIn") : QStringLiteral("fOut"), QStringLiteral("Tambah")),
      m_side(side)
{
    setFixedSize(420, 160);
    cCode = PlaceLabel(this, QStringLiteral("cCode"), QStringLiteral("Kode:"), 12, 12, 100, 24);
    iCode = new ComboBox(this, QStringLiteral("iCode"), true);
    iCode->setGeometry(116, 12, 160, 24);
    bBrowse = new WanButton(this, QStringLiteral("bBrowse"), QStringLiteral("&Browse"));
    bBrowse->setGeometry(284, 10, 92, 28);
    cDescription = PlaceLabel(this, QStringLiteral("cDescription"),
                              side == stock::Side::Shop ? QStringLiteral("Description:") : QStringLiteral("Deskripsi:"),
                              12, 42, 100, 24);
    iDescription = new TextBox(this, QStringLiteral("iDescription"));
    iDescription->setGeometry(116, 42, 292, 24);
    iDescription->setMaxLength(50);
    cQuantity = PlaceLabel(this, QStringLiteral("cQuantity"), QStringLiteral("Jumlah:"), 12, 72, 100, 24);
    iQuantity = new TextBox(this, QStringLiteral("iQuantity"));
    iQuantity->setGeometry(116, 72, 120, 24);
    iQuantity->setMaxLength(15);
    iQuantity->Figure = true;
    // Starts blank; the detail window's add buttons write their item's unit here before the dialog
    // is shown.
    iUnit = PlaceLabel(this, QStringLiteral("iUnit"), QString(), 242, 72, 120, 24);
    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(216, 118, 92, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(316, 118, 92, 30);

    iCode->Change = [this] { iCode_Change(); };
    iCode->Click = [this] { iCode_Click(); };
    mMain::UpperKeys(iCode);
    iCode->events.KeyDown = [this](int& k, int s) { iCode_KeyDown(k, s); };
    for (TextBox* t : {iDescription, iQuantity})
        mMain::FocusColours(t);
    // Keyboard path: Return in the code jumps straight to the quantity, Return in the quantity
    // saves, and Return in the description moves on as Tab would.
    mMain::EnterSendsTab(this, iDescription);
    iQuantity->events.KeyDown = [this](int& k, int s) { iQuantity_KeyDown(k, s); };
    mMain::QuantityKeys(iQuantity);
    iQuantity->FigureMessage = QStringLiteral("Jumlah belum diisi");
    bBrowse->Click = [this] { bBrowse_Click(); };
    // The picker lists this dialog's items table whatever the cashier's action.
    m_codeTarget =
        picker::Register(side == stock::Side::Shop ? QStringLiteral("fIn.iCode") : QStringLiteral("fOut.iCode"), iCode,
                         picker::Value::StoredCode, true, {},
                         side == stock::Side::Shop ? QStringLiteral("ShopItems") : QStringLiteral("SaleItems"));
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };
}

void fInOut::iCode_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        iQuantity->setFocus();
    }
}

void fInOut::iQuantity_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        bSave_Click();
    }
}

void fInOut::Form_Activate()
{
    const QVariant master = mMain::GetValue(QStringLiteral("select master from operator where username=") +
                                            mMain::Quote(app().CurrentUser));
    // Browse is offered only to an operator whose master column reads true.
    bBrowse->setEnabled(DbField(master).toBool());
    FilliCode();
    iCode->setFocus();
}

void fInOut::FilliCode()
{
    // Clearing the combo would lose the typed text, so it is kept and written back after the codes
    // are added.
    const QString kept = iCode->Text();
    iCode->Clear();
    auto rs = mMain::OpenRecordset(QStringLiteral("select distinct code from ") + stock::ItemsTable(m_side));
    for (; !rs->Eof(); rs->MoveNext())
        iCode->AddItem(rs->Fields(QStringLiteral("code")).toString());
    iCode->setText(kept);
}

void fInOut::iCode_Change()
{
    // Pasted text passes no key filter: codes are upper case.
    if (iCode->Text() != iCode->Text().toUpper()) {
        // The rewrite is expected to raise Change again, which then passes this test and looks the
        // code up once, in upper case.
        iCode->setText(iCode->Text().toUpper());
        return;
    }
    iCode_Click();
}

void fInOut::iCode_Click()
{
    auto rs = mMain::OpenRecordset(QStringLiteral("select `name` as description, satuan as unit from ") +
                                   stock::ItemsTable(m_side) + QStringLiteral(" where `code`=") +
                                   mMain::Quote(iCode->Text()));
    // Only the description is shown; a code missing from the side's items table blanks it.
    iDescription->setText(rs->Eof() ? QString() : rs->Fields(QStringLiteral("description")).toString());
}

void fInOut::bBrowse_Click()
{
    // The picker lists the items of the cashier's action.
    Till().chooseAction(m_side == stock::Side::Shop ? QStringLiteral("Sale") : QStringLiteral("Shop"));
    picker::Open(QStringLiteral("Items"), m_codeTarget);
}

void fInOut::bSave_Click()
{
    // The typed code in its stored form; empty means nothing to link, and the focus goes back to
    // the code.
    const QString code = catalogue::Stored(iCode->Text());
    if (code.isEmpty()) {
        mMain::MsgWarn(QStringLiteral("Kode belum diisi"), mMain::MsgTitleWarn);
        iCode->setFocus();
        return;
    }
    if (!mMain::FigureReadIfAny(iQuantity))
        return;
    // The quantity is kept in the form the column has always held, but only
    // a figure is kept: anything else is stored as no quantity.
    bool ok = false;
    const double typed = stock::TypedQuantity(iQuantity->Text(), &ok);
    // A quantity that is not a figure (letters, say) leaves ok false and is saved as an empty
    // quantity.
    const QString quantity = ok ? stock::RecipeQuantityText(typed) : QString();
    fDetail* detail = DetailWindow();
    // With no detail window the stock code is empty, and SaveLink is left to judge it.
    const QString stockCode = detail ? catalogue::Stored(detail->iCode->Text()) : QString();
    // The entry joins the fields with '|': for stock code A1, item B2 and quantity text q it reads
    // "link|A1|B2|q".
    const QString entry = QStringList{QStringLiteral("link"), stockCode, code, quantity}.join(QLatin1Char('|'));
    const stock::LinkSaved saved = Write(WriteKind{NewsStock, entry}, [&](platform::DbConnection& db) {
        const stock::LinkSaved outcome = stock::SaveLink(db, m_side, stockCode, code, quantity);
        // A stock item gone is shown gone.
        if (outcome == stock::LinkSaved::StockGone)
            TellAlso(NewsStock);
        return outcome;
    });
    switch (saved) {
    case stock::LinkSaved::NoItem:
        // The item code is in no items table: the fields stay as typed, and the focus goes back to
        // the code for a correction.
        mMain::MsgWarn(catalogue::UnknownItemMessage(code), mMain::MsgTitleWarn);
        iCode->setFocus();
        return;
    case stock::LinkSaved::StockGone:
        // Deleted at another till: a link stored now would move the next
        // stock item given its code.
        mMain::MsgWarn(catalogue::GoneMessage(stockCode), mMain::MsgTitleWarn);
        // Closing also clears the code and quantity.
        bClose_Click();
        return;
    case stock::LinkSaved::Saved: break;
    }
    mMain::MsgInfo(m_side == stock::Side::Shop ? QStringLiteral("Telah tersimpan") : QStringLiteral("Tersimpan"),
                   mMain::MsgTitleInfo);
    // FilliCode keeps the text in the box, so the code is cleared first and the list starts empty.
    iCode->setText(QString());
    iQuantity->setText(QString());
    FilliCode();
}

void fInOut::bClose_Click()
{
    // Form_Activate's FilliCode keeps whatever text the box holds, so clearing here is what makes
    // the next opening start empty.
    iCode->setText(QString());
    iQuantity->setText(QString());
    Hide();
}
