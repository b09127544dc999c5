// The cashier panel's controls as they lie in the main window's pCashier:
// their places, captions, limits and tab order, and which handler each
// control's events run. The handlers themselves are in cashierpanel.cpp.
#include "cashier/cashierpanel.h"

#include "cashier/keyup.h"
#include "cashier/model/cart.h"
#include "catalogue/picker.h"
#include "core/fieldkeys.h"
#include "platform/printer.h"

#include <QDate>

using namespace platform;
using namespace mMain;
using cashier::OnKeyUp;

namespace {

// Sets the widget's place and size and returns the same pointer with its own type, so a control
// can be made, placed and stored in one expression.
template <class T> T* at(T* w, int x, int y, int width, int height)
{
    w->setGeometry(x, y, width, height);
    return w;
}

// Every entry box made here is 24 high; maxLength falls back to 15 characters when the caller
// gives none.
TextBox* box(QWidget* p, const char* name, int x, int y, int w, int maxLength = 15)
{
    return PlaceBox(p, QLatin1String(name), x, y, w, 24, maxLength);
}

// Buttons are 26 high, two more than the boxes, and go through at so the typed WanButton pointer
// comes back.
WanButton* button(QWidget* p, const char* name, const QString& caption, int x, int y, int w)
{
    return at(new WanButton(p, QLatin1String(name), caption), x, y, w, 26);
}

} // namespace

// The four parts must come before markFigures and orderTabs, which reach controls from all of
// them; calling either earlier would touch controls not yet made.
void CashierPanelView::build(QWidget* p)
{
    buildHeader(p);
    buildCart(p);
    buildEntry(p);
    buildTotals(p);
    // Made last, as the focus chain of the controls outside the tab order
    // has always had it.
    cbBrowse = button(p, "cbBrowse", QStringLiteral("&Browse"), 938, 290, 52);
    // This geometry replaces the 290 and 26 the helper set, so the button ends at 938,288, 24
    // high; a change to its place belongs here.
    cbBrowse->setGeometry(938, 288, 52, 24);
    markFigures();
    orderTabs();
}

void CashierPanelView::buildHeader(QWidget* p)
{
    // The first row at y 8 holds action, date, charge and its browse button; the second at y 38
    // holds the check box and warehouse, each field with its caption label in front.
    ccAction = PlaceLabel(p, QStringLiteral("ccAction"), QStringLiteral("Aksi:"), 10, 8, 70, 24);
    ciAction = at(new ComboBox(p, QStringLiteral("ciAction"), false), 80, 8, 140, 24);
    // The four actions are added in this order, so each item's index is its place in this list.
    for (const char* e : {"Jual", "Beli", "Kas Masuk", "Kas Keluar"})
        ciAction->AddItem(QLatin1String(e));
    ccDate = PlaceLabel(p, QStringLiteral("ccDate"), QStringLiteral("Tanggal:"), 230, 8, 60, 24);
    ciMoment = at(new DateTimePick(p, QStringLiteral("ciMoment")), 290, 8, 120, 24);
    // The date starts at today each time the panel is built.
    ciMoment->setValue(QDate::currentDate());
    ccCharge = PlaceLabel(p, QStringLiteral("ccCharge"), QStringLiteral("Pelanggan:"), 420, 8, 80, 24);
    ciCharge = at(new ComboBox(p, QStringLiteral("ciCharge"), true), 500, 8, 220, 24);
    // Typed charge text is capped at cashier::kChargeLength characters.
    ciCharge->lineEdit()->setMaxLength(cashier::kChargeLength);
    cbCharge = button(p, "cbCharge", QStringLiteral("&Browse"), 725, 7, 80);
    ccWarehouse = PlaceLabel(p, QStringLiteral("ccWarehouse"), QStringLiteral("Gudang:"), 420, 38, 80, 24);
    ciWarehouse = at(new ComboBox(p, QStringLiteral("ciWarehouse"), true), 500, 38, 220, 24);
    cbWarehouse = button(p, "cbWarehouse", QStringLiteral("&Browse"), 725, 37, 80);
    ciCheck = at(new CheckBox(p, QStringLiteral("ciCheck"), QStringLiteral("Tandai &Semua")), 10, 40, 200, 24);
    // The check box starts ticked.
    ciCheck->setValue(1);
}

void CashierPanelView::buildCart(QWidget* p)
{
    // The cart list spans the full 980 width from y 68 to 256, in the font fixedFont gives for the
    // named face at 8 points.
    ciCart = at(new ListBox(p, QStringLiteral("ciCart")), 10, 68, 980, 188);
    ciCart->setFont(fixedFont(QStringLiteral("OCR A Std"), 8));
    // The cart buttons on the row at y 260 step by 94 (90 wide, 4 apart) from x 10 to 386; cbAdd2
    // and cbBarcode sit apart at the right end, 806 and 900.
    cbDelete = button(p, "cbDelete", QStringLiteral("&Hapus"), 10, 260, 90);
    cbClear = button(p, "cbClear", QStringLiteral("&Bersih"), 104, 260, 90);
    cbSplit = button(p, "cbSplit", QStringLiteral("P&isah"), 198, 260, 90);
    cbEdit = button(p, "cbEdit", QStringLiteral("&Ubah"), 292, 260, 90);
    cbMove = button(p, "cbMove", QStringLiteral("&Pindah"), 386, 260, 90);
    cbAdd2 = button(p, "cbAdd2", QStringLiteral("Ca&rt"), 806, 260, 90);
    cbBarcode = button(p, "cbBarcode", QStringLiteral("Barc&ode"), 900, 260, 90);
}

void CashierPanelView::buildEntry(QWidget* p)
{
    // Each caption sits at y 294, over its box at 316, at the same x; a caption over two fields
    // spans both, as Diskon's 130 covers 505 to 545 and 550 to 635.
    ccCode = PlaceLabel(p, QStringLiteral("ccCode"), QStringLiteral("Kode:"), 10, 294, 80, 24);
    ccCategory = PlaceLabel(p, QStringLiteral("ccCategory"), QStringLiteral("Kategori:"), 95, 294, 100, 24);
    ccDescription = PlaceLabel(p, QStringLiteral("ccDescription"), QStringLiteral("Keterangan:"), 200, 294, 200, 24);
    ccPrice = PlaceLabel(p, QStringLiteral("ccPrice"), QStringLiteral("Harga:"), 405, 294, 95, 24);
    ccDiscount = PlaceLabel(p, QStringLiteral("ccDiscount"), QStringLiteral("Diskon:"), 505, 294, 130, 24);
    ccSubtotal = PlaceLabel(p, QStringLiteral("ccSubtotal"), QStringLiteral("Subtotal:"), 640, 294, 95, 24);
    ccQuantity = PlaceLabel(p, QStringLiteral("ccQuantity"), QStringLiteral("Jumlah:"), 740, 294, 90, 24);
    ccTotal = PlaceLabel(p, QStringLiteral("ccTotal"), QStringLiteral("Total:"), 835, 294, 100, 24);
    // ciCode takes at most 8 characters, category and name 50, ciDiscount 3, and the rest the
    // default 15.
    ciCode = box(p, "ciCode", 10, 316, 80, 8);
    ciCategory = box(p, "ciCategory", 95, 316, 100, 50);
    ciName = box(p, "ciName", 200, 316, 200, 50);
    ciPrice = box(p, "ciPrice", 405, 316, 95);
    ciDiscount = box(p, "ciDiscount", 505, 316, 40, 3);
    ciDiscountN = box(p, "ciDiscountN", 550, 316, 85);
    ciSubtotal = box(p, "ciSubtotal", 640, 316, 95);
    ciQuantity = box(p, "ciQuantity", 740, 316, 60);
    // ciSatuan is a label with no caption at first; it fills the 32-pixel gap between quantity and
    // total.
    ciSatuan = PlaceLabel(p, QStringLiteral("ciSatuan"), QString(), 802, 316, 32, 24);
    ciTotal = box(p, "ciTotal", 835, 316, 100);
    // Figure boxes read right-aligned, while ciCode, ciCategory and ciName keep the default
    // alignment.
    for (TextBox* t : {ciPrice, ciDiscount, ciDiscountN, ciSubtotal, ciQuantity, ciTotal})
        t->setAlignment(Qt::AlignRight);
    cbAdd = button(p, "cbAdd", QStringLiteral("&Tambah"), 938, 315, 52);
    // The suggestion list covers 10 to 340 across and 342 to 472 down, overlapping the
    // ciDescription box made after it, and starts hidden.
    ciItems = at(new ListBox(p, QStringLiteral("ciItems")), 10, 342, 330, 130);
    ciItems->CheckBoxes = false; // offered codes only: no tick boxes
    ciItems->setFont(fixedFont(QStringLiteral("OCR A Std"), 8));
    ciItems->hide();

    // ciDescription takes up to 100 characters; it is made last in this part, so the entry row's
    // widgets all exist before it.
    ciDescription = box(p, "ciDescription", 10, 352, 380, 100);
}

void CashierPanelView::buildTotals(QWidget* p)
{
    // The totals frame fills the lower right, 400 to 990 across and 350 to 608 down; the boxes
    // inside are placed relative to the frame.
    cfTotal = at(new Frame(p, QStringLiteral("cfTotal"), QStringLiteral("Total")), 400, 350, 590, 258);
    QWidget* f = cfTotal;
    // fbox makes each box a child of the frame rather than the panel and right-aligns it; every
    // box it makes is also marked Figure in markFigures.
    auto fbox = [f](const char* name, int x, int y, int w, int maxLength = 15) {
        auto* t = PlaceBox(f, QLatin1String(name), x, y, w, 24, maxLength);
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    // Rows step by 30 from y 22; where a row has two boxes, a 3-character box 40 wide at x 120
    // sits before the 120-wide box at 165.
    ciTotalCart = fbox("ciTotalCart", 165, 22, 120);
    // The cart total starts at 0 and is locked.
    ciTotalCart->setText(QStringLiteral("0"));
    ciTotalCart->setLocked(true);
    ccDiscount2 = PlaceLabel(f, QStringLiteral("ccDiscount2"), QStringLiteral("Diskon:"), 10, 52, 110, 24);
    ciDiscount2 = fbox("ciDiscount2", 120, 52, 40, 3);
    ciDiscount2N = fbox("ciDiscount2N", 165, 52, 120);
    ccTotalDiscount =
        PlaceLabel(f, QStringLiteral("ccTotalDiscount"), QStringLiteral("Setelah Diskon:"), 10, 82, 110, 24);
    ciTotalDiscount = fbox("ciTotalDiscount", 165, 82, 120);
    ccPPN = PlaceLabel(f, QStringLiteral("ccPPN"), QStringLiteral("PPN:"), 10, 112, 110, 24);
    ciTax = fbox("ciTax", 120, 112, 40, 3);
    ciTaxN = fbox("ciTaxN", 165, 112, 120);
    ccTotalPPN = PlaceLabel(f, QStringLiteral("ccTotalPPN"), QStringLiteral("Setelah PPN:"), 10, 142, 110, 24);
    ciTotalTax = fbox("ciTotalTax", 165, 142, 120);
    ccCash = PlaceLabel(f, QStringLiteral("ccCash"), QStringLiteral("Bayar:"), 10, 172, 110, 24);
    ciPay = fbox("ciPay", 165, 172, 120);
    ccChange = PlaceLabel(f, QStringLiteral("ccChange"), QStringLiteral("Kembali:"), 10, 202, 110, 24);
    ciBack = fbox("ciBack", 165, 202, 120);
    // ciTotal2 is a label, not a box: 280 by 90 right of the rows, in 36-point bold, starting at
    // 0.
    ciTotal2 = PlaceLabel(f, QStringLiteral("ciTotal2"), QStringLiteral("0"), 300, 22, 280, 90);
    ciTotal2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = ciTotal2->font();
    big.setPointSize(36);
    big.setBold(true);
    ciTotal2->setFont(big);
    // The check box and the three 90-wide buttons share the frame's right column from x 300; the
    // buttons step by 95.
    ciPrintNote = at(new CheckBox(f, QStringLiteral("ciPrintNote"), QStringLiteral("Cetak &Nota")), 300, 130, 280, 24);
    cbPrint = at(new WanButton(f, QStringLiteral("cbPrint"), QStringLiteral("&Cetak")), 300, 170, 90, 30);
    // cbOKWithoutPay and cbOK carry the same &OK caption and mnemonic and differ only in the
    // handler wire binds.
    cbOKWithoutPay = at(new WanButton(f, QStringLiteral("cbOKWithoutPay"), QStringLiteral("&OK")), 395, 170, 90, 30);
    cbOK = at(new WanButton(f, QStringLiteral("cbOK"), QStringLiteral("&OK")), 490, 170, 90, 30);
}

void CashierPanelView::markFigures()
{
    // Figure is set on fifteen boxes across the entry row and the totals frame; ciCode,
    // ciCategory, ciName and ciDescription stay plain text.
    for (TextBox* t : {ciPrice, ciDiscount, ciDiscountN, ciSubtotal, ciQuantity, ciTotal, ciTotalCart, ciDiscount2,
                       ciDiscount2N, ciTotalDiscount, ciTax, ciTaxN, ciTotalTax, ciPay, ciBack})
        t->Figure = true;
    // Only these two also get FigureDecimals.
    for (TextBox* t : {ciDiscount2, ciTax})
        t->FigureDecimals = true;
    // ciPay alone carries a FigureMessage.
    ciPay->FigureMessage = QStringLiteral("Uang yang dibayarkan belum diisi");
}

void CashierPanelView::orderTabs()
{
    // The chain runs through the header, the cart, the entry fields and the description, then the
    // frame's editable figures and buttons; ciCategory, ciName, ciDiscount2N, ciTotalDiscount,
    // ciTaxN, ciTotalTax, ciBack, ciTotalCart and the panel's other buttons are left out of it.
    QWidget* order[] = {ciAction,    ciMoment, ciCharge,       ciWarehouse, ciCheck,    ciCart,
                        ciCode,      ciPrice,  ciDiscount,     ciDiscountN, ciSubtotal, ciQuantity,
                        ciTotal,     cbAdd,    ciDescription,  ciDiscount2, ciTax,      ciPay,
                        ciPrintNote, cbPrint,  cbOKWithoutPay, cbOK};
    // setTabOrder(a, b) puts b right after a, so 22 entries give 21 calls; i + 1 < size stops
    // before the last entry, which has no successor.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Must run after build, since every control it binds has to exist; each lambda captures this and
// only forwards to the named handler.
void CashierPanelView::wire()
{
    ciAction->Click = [this] { ciAction_Click(); };
    ciAction->events.KeyDown = [this](int& k, int s) { ciAction_KeyDown(k, s); };
    ciCharge->Change = [this] { ciCharge_Change(); };
    ciCharge->Click = [this] { ciCharge_Click(); };
    ciCharge->events.KeyDown = [this](int& k, int s) { ciCharge_KeyDown(k, s); };
    ciCharge->events.KeyPress = [this](int& a) { ciCharge_KeyPress(a); };
    cbCharge->Click = [this] { cbCharge_Click(); };
    ciWarehouse->Change = [this] { ciWarehouse_Change(); };
    ciWarehouse->Click = [this] { ciWarehouse_Click(); };
    ciWarehouse->events.KeyDown = [this](int& k, int s) { ciWarehouse_KeyDown(k, s); };
    ciWarehouse->events.KeyPress = [this](int& a) { ciWarehouse_KeyPress(a); };
    cbWarehouse->Click = [this] { cbWarehouse_Click(); };

    // ciCart reports the row whose tick changed; ciCheck's click is bound next to it.
    ciCart->ItemCheck = [this](int row) { ciCart_ItemCheck(row); };
    ciCheck->Click = [this] { ciCheck_Click(); };
    ciCart->DblClick = [this] { ciCart_DblClick(); };
    ciCart->events.KeyDown = [this](int& k, int s) { ciCart_KeyDown(k, s); };
    cbDelete->Click = [this] { cbDelete_Click(); };
    cbClear->Click = [this] { cbClear_Click(); };
    cbSplit->Click = [this] { cbSplit_Click(); };
    cbEdit->Click = [this] { cbEdit_Click(); };
    cbMove->Click = [this] { cbMove_Click(); };
    cbAdd2->Click = [this] { cbAdd2_Click(); };
    cbBarcode->Click = [this] { cbBarcode_Click(); };

    ciCode->Change = [this] { ciCode_Change(); };
    ciCode->events.KeyDown = [this](int& k, int s) { ciCode_KeyDown(k, s); };
    ciCode->events.KeyPress = [this](int& a) { ciCode_KeyPress(a); };
    ciItems->events.KeyDown = [this](int& k, int s) { ciItems_KeyDown(k, s); };
    ciItems->DblClick = [this] { ciItems_DblClick(); };
    cbBrowse->Click = [this] { cbBrowse_Click(); };
    ciPrice->Change = [this] { ciPrice_Change(); };
    ciDiscount->Change = [this] { ciDiscount_Change(); };
    ciDiscountN->Change = [this] { ciDiscountN_Change(); };
    ciSubtotal->Change = [this] { ciSubtotal_Change(); };
    ciTotal->Change = [this] { ciTotal_Change(); };
    ciQuantity->Change = [this] { ciQuantity_Change(); };
    ciQuantity->events.KeyDown = [this](int& k, int s) { ciQuantity_KeyDown(k, s); };
    ciSubtotal->events.KeyDown = [this](int& k, int s) { ciSubtotal_KeyDown(k, s); };
    ciTotal->events.KeyDown = [this](int& k, int s) { ciTotal_KeyDown(k, s); };
    ciQuantity->events.KeyPress = [this](int& a) { ciQuantity_KeyPress(a); };
    ciSubtotal->events.KeyPress = [this](int& a) { ciSubtotal_KeyPress(a); };
    ciTotal->events.KeyPress = [this](int& a) { ciTotal_KeyPress(a); };
    // KeyUp goes through OnKeyUp with a name string rather than an events slot, and only for
    // ciSubtotal and ciTotal.
    OnKeyUp(ciSubtotal, QStringLiteral("ciSubtotal.KeyUp"), [this] { ciSubtotal_KeyUp(); });
    OnKeyUp(ciTotal, QStringLiteral("ciTotal.KeyUp"), [this] { ciTotal_KeyUp(); });
    // FocusColours goes on eighteen boxes, the locked and computed totals included; ciDescription
    // is not among them and has its own focus handlers below.
    for (TextBox* t :
         {ciCode, ciCategory, ciName, ciPrice, ciDiscount, ciDiscountN, ciSubtotal, ciQuantity, ciTotal, ciDiscount2,
          ciTax, ciPay, ciDiscount2N, ciTotalDiscount, ciTaxN, ciTotalTax, ciBack, ciTotalCart})
        FocusColours(t);

    cbAdd->Click = [this] { cbAdd_Click(); };
    ciDescription->events.GotFocus = [this] { ciDescription_GotFocus(); };
    ciDescription->events.LostFocus = [this] { ciDescription_LostFocus(); };
    ciDescription->events.KeyDown = [this](int& k, int s) { ciDescription_KeyDown(k, s); };
    ciDescription->events.KeyPress = [this](int& a) { ciDescription_KeyPress(a); };

    ciDiscount2->Change = [this] { ciDiscount2_Change(); };
    ciTax->Change = [this] { ciTax_Change(); };
    ciPay->Change = [this] { ciPay_Change(); };
    ciPay->events.KeyDown = [this](int& k, int s) { ciPay_KeyDown(k, s); };
    ciTotalCart->Change = [this] { ciTotalCart_Change(); };
    ciDiscount->events.KeyPress = [this](int& a) { ciDiscount_KeyPress(a); };
    ciDiscount2->events.KeyPress = [this](int& a) { ciDiscount2_KeyPress(a); };
    ciTax->events.KeyPress = [this](int& a) { ciTax_KeyPress(a); };
    // ciPay has no KeyPress handler of its own; DigitKeys is applied to it instead.
    DigitKeys(ciPay);
    ciPrintNote->Click = [this] { ciPrintNote_Click(); };
    cbPrint->Click = [this] { cbPrint_Click(); };
    cbOK->Click = [this] { cbOK_Click(); };
    cbOKWithoutPay->Click = [this] { cbOKWithoutPay_Click(); };

    // The three targets are kept in members for the browse handlers to open the picker against;
    // the first registers with Value::Code, the charge and warehouse with Value::Name.
    m_codeTarget = picker::Register(QStringLiteral("ciCode"), ciCode, picker::Value::Code, true);
    m_chargeTarget = picker::Register(QStringLiteral("ciCharge"), ciCharge, picker::Value::Name, true);
    m_warehouseTarget = picker::Register(QStringLiteral("ciWarehouse"), ciWarehouse, picker::Value::Name, true);
}
