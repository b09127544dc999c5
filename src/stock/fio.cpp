/*
 * Builds the new stock item dialog and stores one stock item with its opening count. The
 * constructor lays out the code, description, quantity and unit boxes and wires their keys, and
 * Form_Activate refills the unit list from the units already in the stock table. bSave_Click
 * checks the code, description and quantity, then hands the stock row and its opening movement to
 * stock::AddStockItem inside one Write. On success it empties the boxes and refreshes the units,
 * so a unit just stored can be picked next time. bClose_Click also empties the boxes before
 * hiding, so the next opening starts blank.
 */
#include "stock/fio.h"

#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "platform/keys.h"
#include "stock/fstock.h"
#include "stock/model/stockmodel.h"

#include <QDate>

using namespace platform;

fIO::fIO() : Form(QStringLiteral("fIO"), QStringLiteral("Tambah"))
{
    setFixedSize(400, 190);
    cCode = PlaceLabel(this, QStringLiteral("cCode"), QStringLiteral("Kode:"), 12, 12, 100, 24);
    iCode = new TextBox(this, QStringLiteral("iCode"));
    iCode->setGeometry(116, 12, 120, 24);
    // Eight is the width of the code cell in StockRow, which fStock::GetiStockCode reads back with
    // left(8).
    iCode->setMaxLength(8);
    cDescription = PlaceLabel(this, QStringLiteral("cDescription"), QStringLiteral("Deskripsi:"), 12, 42, 100, 24);
    iDescription = new TextBox(this, QStringLiteral("iDescription"));
    iDescription->setGeometry(116, 42, 272, 24);
    iDescription->setMaxLength(50);
    cQuantity = PlaceLabel(this, QStringLiteral("cQuantity"), QStringLiteral("Jumlah:"), 12, 72, 100, 24);
    iQuantity = new TextBox(this, QStringLiteral("iQuantity"));
    iQuantity->setGeometry(116, 72, 120, 24);
    iQuantity->setMaxLength(15);
    iQuantity->Figure = true;
    cUnit = PlaceLabel(this, QStringLiteral("cUnit"), QStringLiteral("Satuan:"), 12, 102, 100, 24);
    iUnit = new ComboBox(this, QStringLiteral("iUnit"), true);
    iUnit->setGeometry(116, 102, 160, 24);
    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(196, 148, 92, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(296, 148, 92, 30);

    for (TextBox* t : {iCode, iDescription, iQuantity}) {
        mMain::FocusColours(t);
        mMain::EnterSendsTab(this, t);
    }
    iCode->Change = [this] { mMain::UpperText(iCode); };
    mMain::UpperKeys(iCode);
    mMain::ProperKeys(iDescription);
    mMain::QuantityKeys(iQuantity);
    iQuantity->FigureMessage = QStringLiteral("Jumlah belum diisi");
    mMain::ProperKeys(iUnit);
    // Enter in the unit box saves, where the other three boxes send Tab and move on.
    iUnit->events.KeyDown = [this](int& k, int s) { iUnit_KeyDown(k, s); };
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };
}

void fIO::iUnit_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        bSave_Click();
    }
}

void fIO::Form_Activate()
{
    FilliUnit();
    iCode->setFocus();
}

void fIO::FilliUnit()
{
    // The unit already in the box is put back after the list is rebuilt, so reactivating the
    // window keeps what was typed.
    const QString kept = iUnit->Text();
    iUnit->Clear();
    // distinct gives each unit once, in the order the database returns them.
    auto rs = mMain::OpenRecordset(QStringLiteral("select distinct unit from stock"));
    for (; !rs->Eof(); rs->MoveNext())
        iUnit->AddItem(rs->Fields(QStringLiteral("Unit")).toString());
    iUnit->setText(kept);
}

void fIO::bSave_Click()
{
    // The empty check runs on the code as catalogue::Stored gives it, not on the raw text.
    const QString code = catalogue::Stored(iCode->Text());
    if (code.isEmpty()) {
        mMain::MsgWarn(QStringLiteral("Kode belum diisi"), mMain::MsgTitleWarn);
        iCode->setFocus();
        return;
    }
    if (iDescription->Text().trimmed().isEmpty()) {
        mMain::MsgWarn(QStringLiteral("Deskripsi belum diisi"), mMain::MsgTitleWarn);
        iDescription->setFocus();
        return;
    }
    // A quantity the reader rejects stops the save here, before anything is written.
    if (!mMain::FigureReadIfAny(iQuantity))
        return;
    // An empty quantity, or one that is no number, opens the item at 0.
    bool ok = false;
    const double opening = stock::TypedQuantity(iQuantity->Text(), &ok);
    if (!ok)
        iQuantity->setText(QStringLiteral("0"));
    // The duplicate check and both inserts run inside AddStockItem's transaction, so false means
    // the code was already taken and nothing was written.
    const bool added = Write(NewsStock, [&](platform::DbConnection& db) {
        return stock::AddStockItem(db, app().DbKind, code, iDescription->Text(), iUnit->Text(), opening,
                                   QDate::currentDate());
    });
    if (!added) {
        mMain::MsgWarn(catalogue::DuplicateMessage(code), mMain::MsgTitleWarn);
        iCode->setFocus();
        return;
    }
    // The boxes are emptied only after a successful save, so on a duplicate code the typed values
    // stay for correction.
    iCode->setText(QString());
    iDescription->setText(QString());
    iQuantity->setText(QString());
    iUnit->setText(QString());
    mMain::MsgInfo(QStringLiteral("Stok telah tersimpan"), mMain::MsgTitleInfo);
    iCode->setFocus();
    // Refilled after clearing, so a unit stored just now joins the list while the box itself stays
    // empty.
    FilliUnit();
}

void fIO::bClose_Click()
{
    iCode->setText(QString());
    iDescription->setText(QString());
    iQuantity->setText(QString());
    iUnit->setText(QString());
    Hide();
}
