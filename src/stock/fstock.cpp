/*
 * Runs the stock list window: a fixed-width list of every stock item with its quantity on hand,
 * plus buttons to add, delete, inspect and correct items. FilliStock rebuilds the list from
 * stock::StockList, with a header row at index 0 and a rule row at index 1, so each handler treats
 * an index below 2 as no item. The selected item's code is read back from the first eight
 * characters of its row. Each change goes through Write with a stock model function, and the list
 * is reread on the session's stockChanged signal while the window is visible.
 */
#include "stock/fstock.h"

#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "data/sqltext.h"
#include "lang/mlang.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "shell/fmain.h"
#include "stock/fdetail.h"
#include "stock/fio.h"
#include "stock/model/stockmodel.h"

#include <QDate>

using namespace platform;

fStock* StockWindow()
{
    return app().form<fStock>();
}

fStock::fStock() : Form(QStringLiteral("fStock"), QStringLiteral("Stok"))
{
    setFixedSize(560, 420);
    iStock = new ListBox(this, QStringLiteral("iStock"));
    iStock->setGeometry(10, 10, 540, 320);
    // A fixed-pitch font keeps the padded columns of StockRow lined up.
    iStock->setFont(fixedFont(QStringLiteral("OCR A Std"), 8));

    iQuantity = new TextBox(this, QStringLiteral("iQuantity"));
    iQuantity->setGeometry(10, 340, 110, 26);
    iQuantity->setMaxLength(15);
    iQuantity->Figure = true;
    // 1 is the default step for plus and minus; correct and bClose_Click set it back to 1.
    iQuantity->setText(QStringLiteral("1"));
    bPlus = new WanButton(this, QStringLiteral("bPlus"), QStringLiteral("+"));
    bPlus->setGeometry(126, 338, 36, 30);
    bMin = new WanButton(this, QStringLiteral("bMin"), QStringLiteral("-"));
    bMin->setGeometry(166, 338, 36, 30);

    bAdd = new WanButton(this, QStringLiteral("bAdd"), QStringLiteral("&Tambah"));
    bAdd->setGeometry(10, 380, 100, 30);
    bDelete = new WanButton(this, QStringLiteral("bDelete"), QStringLiteral("&Hapus"));
    bDelete->setGeometry(116, 380, 100, 30);
    bDetail = new WanButton(this, QStringLiteral("bDetail"), QStringLiteral("&Detail"));
    bDetail->setGeometry(222, 380, 100, 30);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(450, 380, 100, 30);

    iStock->DblClick = [this] { bDetail_Click(); };
    iStock->events.KeyDown = [this](int& k, int s) { iStock_KeyDown(k, s); };
    iQuantity->Change = [this] { iQuantity_Change(); };
    mMain::QuantityKeys(iQuantity);
    iQuantity->FigureMessage = QStringLiteral("Jumlah belum diisi");
    bPlus->Click = [this] { bPlus_Click(); };
    bMin->Click = [this] { bMin_Click(); };
    bAdd->Click = [this] { bAdd_Click(); };
    bDelete->Click = [this] { bDelete_Click(); };
    bDetail->Click = [this] { bDetail_Click(); };
    bClose->Click = [this] { bClose_Click(); };
    // The stockChanged connection is made for each session, so changes written elsewhere refresh
    // this list.
    app().OnSession(this,
                    [this](ShopSession& s) { connect(&s, &ShopSession::stockChanged, this, &fStock::stockChanged); });
}

// Shut, it reads the stock afresh when it opens.
void fStock::stockChanged()
{
    if (isVisible())
        FilliStock();
}

void fStock::iStock_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyDelete) {
        KeyCode = 0;
        bDelete_Click();
    }
}

void fStock::Form_Activate()
{
    FilliStock();
    iQuantity->setFocus();
}

void fStock::Form_KeyDown(int& KeyCode, int Shift)
{
    // The keypad plus opens the add dialog and Enter opens the detail of the selected row; every
    // other key goes on to the base form.
    switch (KeyCode) {
    case vbKeyAdd:
        KeyCode = 0;
        bAdd_Click();
        break;
    case vbKeyReturn:
        KeyCode = 0;
        bDetail_Click();
        break;
    default: Form::Form_KeyDown(KeyCode, Shift); break;
    }
}

void fStock::FilliStock()
{
    // The selection is restored by index, and only when the rebuilt list still has that many rows.
    const int selected = iStock->ListIndex();
    QStringList rows;
    rows << stock::StockRow(mLang::LangGrid(QStringLiteral("tCode")), mLang::LangGrid(QStringLiteral("tDescription")),
                            mLang::LangGrid(QStringLiteral("tQuantity")));
    // The rule row is kStockRule dashes long.
    rows << QString(stock::kStockRule, QLatin1Char('-'));
    for (const stock::StockLine& l : stock::StockList(app().DbConn()))
        rows << stock::StockRow(l);
    iStock->Clear();
    iStock->AddItems(rows);
    if (selected < iStock->ListCount())
        iStock->setListIndex(selected);
}

QString fStock::GetiStockCode() const
{
    // StockRow pads the code to 8 characters, so the first 8 characters, trimmed, give the code;
    // on the header or rule row this gives no code, which is why callers check the index first.
    return iStock->List(iStock->ListIndex()).left(8).trimmed();
}

void fStock::iQuantity_Change()
{
    // An emptied box shows 0 at once, and correct then refuses 0 as no amount.
    if (iQuantity->Text().trimmed().isEmpty())
        iQuantity->setText(QStringLiteral("0"));
}

void fStock::correct(bool add)
{
    // Index -1 (nothing selected) and rows 0 and 1 (header and rule) all fail the test, as does an
    // empty row.
    if (iStock->ListIndex() < 2 || iStock->List(iStock->ListIndex()).isEmpty())
        return;
    if (!mMain::FiguresRead({iQuantity}))
        return;
    // A lone comma or pasted text is no amount, the same as 0.
    const double amount = stock::TypedQuantity(iQuantity->Text());
    if (amount == 0) {
        mMain::MsgWarn(QStringLiteral("Jumlah belum diisi"), mMain::MsgTitleWarn);
        iQuantity->setFocus();
        return;
    }
    // An item deleted meanwhile at another workstation gets no movement.
    const QString entry = QStringList{QStringLiteral("stock count"), GetiStockCode(), platform::Num(amount),
                                      add ? QStringLiteral("+") : QStringLiteral("-")}
                              .join(QLatin1Char('|'));
    // Correct reads the item's description and unit inside its own transaction, so a code deleted
    // meanwhile returns false and no movement is written.
    const bool corrected = Write(WriteKind{NewsStock, entry, NewsStock}, [&](platform::DbConnection& db) {
        return stock::Correct(db, app().DbKind, GetiStockCode(), amount, add, QDate::currentDate());
    });
    if (!corrected)
        mMain::MsgWarn(catalogue::GoneMessage(GetiStockCode()), mMain::MsgTitleWarn);
    // The step goes back to 1 whether or not the correction was stored.
    iQuantity->setText(QStringLiteral("1"));
}

void fStock::bPlus_Click()
{
    correct(true);
}

void fStock::bMin_Click()
{
    correct(false);
}

void fStock::bDelete_Click()
{
    if (iStock->ListIndex() < 2)
        return;
    // Only a confirm answer of 1 goes on to the delete.
    if (mMain::MsgConfirm(QStringLiteral("Hapus stok terpilih?"), mMain::MsgTitleConfirm) != 1)
        return;
    // DeleteStockItem removes the stock row and its links on both sides in one transaction while
    // its movements stay; false means the code was already gone.
    if (!Write(WriteKind{NewsStock, {}, NewsStock},
               [&](platform::DbConnection& db) { return stock::DeleteStockItem(db, GetiStockCode()); }))
        mMain::MsgWarn(catalogue::GoneMessage(GetiStockCode()), mMain::MsgTitleWarn);
}

void fStock::bDetail_Click()
{
    if (iStock->ListIndex() < 2)
        return;
    fDetail* d = DetailWindow();
    if (!d)
        return;
    // The detail window receives the code through its code box before it is shown modally.
    d->iCode->setText(GetiStockCode());
    d->ShowModal();
}

void fStock::bAdd_Click()
{
    if (fIO* f = app().form<fIO>())
        f->ShowModal();
}

void fStock::bClose_Click()
{
    iQuantity->setText(QStringLiteral("1"));
    // Closing hands the main window back to the menu tab before this form hides.
    MainWindow()->TabActive(app().MenuControl);
    Hide();
}
