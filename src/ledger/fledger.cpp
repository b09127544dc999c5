/*
 * Runs the dialog that adds or rewrites one journal row. The row has a kind, a date, an optional
 * warehouse, a charge contact, an item code with a suggestion list, and a price, quantity, total
 * and note. build lays out the widgets and the Enter and Tab order, and wire then attaches the
 * key, change and picker handlers to them, so build must come first. Form_Activate refills the
 * warehouse and charge lists on every activation. The window caption decides what bSave_Click
 * does: "Add" or "Tambah" inserts a row, and "Edit" or "Ubah" rewrites the row that LoadRow stored
 * in Loaded. The rewrite outcome then flows through rewriteChanged or rewriteDone.
 */
#include "ledger/fledger.h"

#include "cashier/model/actions.h"
#include "cashier/model/arithmetic.h"
#include "cashier/model/cartops.h"
#include "catalogue/model/catalogue.h"
#include "catalogue/picker.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "platform/keys.h"
#include "shell/fmain.h"

#include <QHideEvent>

using namespace platform;
using namespace mMain;

namespace {
// GetAction returns this when no kind is chosen. The code lookup, the suggestions and all three
// pickers compare against it and do nothing until the operator picks a kind.
const QString kUnknown = QStringLiteral("Unknown");
} // namespace

// Gives the fLedger instance that the application object holds, for code outside this dialog.
fLedger* LedgerWindow()
{
    return app().form<fLedger>();
}

// The object name "fLedger" is the window name that the caption map's rows use. The starting
// caption "Tambah" is one that bSave_Click reads as add mode.
fLedger::fLedger() : Form(QStringLiteral("fLedger"), QStringLiteral("Tambah"))
{
    build();
    wire();
}

void fLedger::build()
{
    // The size is fixed before anything is placed, because bSave and bClose are positioned from
    // width() and height(). With 540 by 430, bSave lands at x 324 and y 382.
    setFixedSize(540, 430);
    // Labels start at x 16 and fields at x 130, so every label is 130 - 16 - 6 = 108 wide. That
    // leaves a 6 px gap before its field.
    const int x = 16, fx = 130, h = 24;
    // Rows are 32 px apart from a top margin of 16: row 0 sits at 16, row 4 at 144 and row 9 at
    // 304.
    auto y = [](int row) { return 16 + row * 32; };
    // Places a text box named as given in the field column at the given row, 24 px high.
    auto text = [this, fx, h, &y](const char* name, int row, int width) {
        return PlaceBox(this, QString::fromLatin1(name), fx, y(row), width, h);
    };
    // Places a browse button 90 wide at x position at. It is 2 px above the row and 4 px taller
    // than a field, so it overhangs the field by 2 px on each side.
    auto browse = [this, h, &y](const char* name, int row, int at) {
        auto* b = new WanButton(this, QString::fromLatin1(name), QStringLiteral("&Browse"));
        b->setGeometry(at, y(row) - 2, 90, h + 4);
        return b;
    };

    cAction = PlaceLabel(this, QStringLiteral("cAction"), QStringLiteral("Aksi:"), x, y(0), fx - x - 6, h);
    iAction = new ComboBox(this, QStringLiteral("iAction"), false);
    iAction->setGeometry(fx, y(0), 170, h);
    // The four kinds go in index order. GetAction turns an index into a kind word through
    // ActionWord, and LoadRow turns a stored kind back into an index through ActionIndex, so the
    // entries must stay in this order.
    for (const char* entry : {"Jual", "Beli", "Kas Masuk", "Kas Keluar"})
        iAction->AddItem(QString::fromLatin1(entry));
    // The dialog starts with no kind selected, so GetAction reports Unknown until the operator
    // chooses one.
    iAction->setListIndex(-1);
    cDate = PlaceLabel(this, QStringLiteral("cDate"), QStringLiteral("Tanggal:"), x, y(1), fx - x - 6, h);
    iMoment = new DateTimePick(this, QStringLiteral("iMoment"));
    iMoment->setGeometry(fx, y(1), 140, h);

    cWarehouse = PlaceLabel(this, QStringLiteral("cWarehouse"), QStringLiteral("Gudang:"), x, y(2), fx - x - 6, h);
    iWarehouse = new ComboBox(this, QStringLiteral("iWarehouse"), true);
    iWarehouse->setGeometry(fx, y(2), 260, h);
    // The button sits 8 px right of the 260 wide combo, at x 398, and the charge button below uses
    // the same offset.
    bWarehouse = browse("bWarehouse", 2, fx + 268);
    cCharge = PlaceLabel(this, QStringLiteral("cCharge"), QStringLiteral("Charge:"), x, y(3), fx - x - 6, h);
    iCharge = new ComboBox(this, QStringLiteral("iCharge"), true);
    iCharge->setGeometry(fx, y(3), 260, h);
    bCharge = browse("bCharge", 3, fx + 268);

    cCode = PlaceLabel(this, QStringLiteral("cCode"), QStringLiteral("Kode:"), x, y(4), fx - x - 6, h);
    iCode = text("iCode", 4, 130);
    bBrowse = browse("bBrowse", 4, fx + 138);
    cDescription =
        PlaceLabel(this, QStringLiteral("cDescription"), QStringLiteral("Deskripsi:"), x, y(5), fx - x - 6, h);
    iName = text("iName", 5, 360);
    cSubtotal = PlaceLabel(this, QStringLiteral("cSubtotal"), QStringLiteral("Sub Total:"), x, y(6), fx - x - 6, h);
    iPrice = text("iPrice", 6, 150);
    iPrice->setAlignment(Qt::AlignRight);
    // The unit label starts empty; iCode_Change fills it from the item it finds.
    iUnit = PlaceLabel(this, QStringLiteral("iUnit"), QString(), fx + 158, y(6), 120, h);
    cQuantity = PlaceLabel(this, QStringLiteral("cQuantity"), QStringLiteral("Jumlah:"), x, y(7), fx - x - 6, h);
    iQuantity = text("iQuantity", 7, 100);
    iQuantity->setAlignment(Qt::AlignRight);
    cTotal = PlaceLabel(this, QStringLiteral("cTotal"), QStringLiteral("Total:"), x, y(8), fx - x - 6, h);
    iTotal = text("iTotal", 8, 150);
    iTotal->setAlignment(Qt::AlignRight);
    Label1 = PlaceLabel(this, QStringLiteral("Label1"), QStringLiteral("Keterangan:"), x, y(9), fx - x - 6, h);
    iDescription = text("iDescription", 9, 360);

    // The offered codes lie over the fields below the code.
    iItems = new ListBox(this, QStringLiteral("iItems"));
    iItems->CheckBoxes = false;
    // The list starts at row 5 (y 176) and is 140 high, so it covers the name, price, quantity and
    // total rows while shown. It stays hidden until iCode_Change has suggestions to offer.
    iItems->setGeometry(fx, y(5), 360, 140);
    iItems->setFont(fixedFont(QStringLiteral("OCR A Std"), 8));
    iItems->hide();

    bSave = new WanButton(this, QStringLiteral("bSave"), QStringLiteral("&Simpan"));
    bSave->setGeometry(width() - 216, height() - 48, 96, 32);
    bClose = new WanButton(this, QStringLiteral("bClose"), QStringLiteral("&Tutup"));
    bClose->setGeometry(width() - 112, height() - 48, 96, 32);

    // Enter moves along this order; the browse buttons come last.
    QWidget* order[] = {iAction,   iMoment, iWarehouse,   iCharge, iCode,  iItems,     iName,   iPrice,
                        iQuantity, iTotal,  iDescription, bSave,   bClose, bWarehouse, bCharge, bBrowse};
    // Links each widget to the next; i + 1 < size stops before the last, so the 16 widgets give 15
    // links.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // A new row starts at a quantity of one; bClose_Click and clearItem restore the same value.
    iQuantity->setText(QStringLiteral("1"));
}

void fLedger::wire()
{
    iAction->Click = [this] { iAction_Click(); };
    iAction->events.KeyDown = [this](int& k, int s) { iAction_KeyDown(k, s); };
    iWarehouse->events.KeyDown = [this](int& k, int s) { iWarehouse_KeyDown(k, s); };
    iWarehouse->events.KeyPress = [this](int& a) { iWarehouse_KeyPress(a); };
    iCharge->events.KeyDown = [this](int& k, int s) { iCharge_KeyDown(k, s); };
    iCharge->events.KeyPress = [this](int& a) { iCharge_KeyPress(a); };
    iCode->Change = [this] { iCode_Change(); };
    iCode->events.KeyDown = [this](int& k, int s) { iCode_KeyDown(k, s); };
    iCode->events.KeyPress = [this](int& a) { iCode_KeyPress(a); };
    iItems->events.KeyDown = [this](int& k, int s) { iItems_KeyDown(k, s); };
    iItems->DblClick = [this] { iItemsSelected(); };
    iPrice->Change = [this] { iPrice_Change(); };
    iQuantity->Change = [this] { iQuantity_Change(); };
    iTotal->Change = [this] { iTotal_Change(); };
    iTotal->events.KeyDown = [this](int& k, int s) { iTotal_KeyDown(k, s); };
    iDescription->events.KeyDown = [this](int& k, int s) { iDescription_KeyDown(k, s); };
    iDescription->events.KeyPress = [this](int& a) { iDescription_KeyPress(a); };

    // Only the six text boxes get focus colours; the combos, date picker and list keep their own.
    for (TextBox* t : {iCode, iName, iPrice, iQuantity, iTotal, iDescription})
        FocusColours(t);
    // Enter acts as Tab only in these three boxes. The kind, warehouse, charge and code boxes
    // handle Enter in their own KeyDown, and Enter in the total or the note saves.
    for (TextBox* t : {iName, iPrice, iQuantity})
        EnterSendsTab(this, t);
    // Price and total accept the DigitKeys set, while the quantity gets QuantityKeys instead.
    for (TextBox* t : {iPrice, iTotal})
        DigitKeys(t);
    // A quantity may be a fraction ("1,5" kg), as the journal keeps it.
    QuantityKeys(iQuantity);
    iQuantity->FigureMessage = QStringLiteral("Quantity belum diisi");

    bWarehouse->Click = [this] { bWarehouse_Click(); };
    bCharge->Click = [this] { bCharge_Click(); };
    bBrowse->Click = [this] { bBrowse_Click(); };
    bSave->Click = [this] { bSave_Click(); };
    bClose->Click = [this] { bClose_Click(); };

    // The picker follows this dialog's kind; a charge or warehouse written
    // by it runs no handler here.
    auto kind = [this] { return GetAction(); };
    // The three targets returned here are what bBrowse_Click, bCharge_Click and bWarehouse_Click
    // pass to picker::Open.
    m_codeTarget = picker::Register(QStringLiteral("fLedger.iCode"), iCode, picker::Value::Code, true, kind);
    m_chargeTarget = picker::Register(QStringLiteral("fLedger.iCharge"), iCharge, picker::Value::Name, false, kind);
    m_warehouseTarget =
        picker::Register(QStringLiteral("fLedger.iWarehouse"), iWarehouse, picker::Value::Name, false, kind);
}

// ---------------------------------------------------------------- kind, lists

QString fLedger::GetAction() const
{
    // An index of -1 means no kind. Any other index is mapped by ActionWord to the word the rest
    // of the code compares, such as "Cash In" or "Cash Out".
    const int i = iAction->ListIndex();
    return i == -1 ? kUnknown : cashier::ActionWord(i);
}

void fLedger::FilliWarehouse()
{
    // The typed text is kept because Clear empties the combo; it is written back after refilling,
    // so a refill on activation does not lose the operator's entry.
    const QString keep = iWarehouse->Text();
    QStringList names;
    // An empty Warehouse table leaves an empty list, but the kept text is still restored.
    for (auto rs = OpenRecordset(QStringLiteral("select `name` from Warehouse")); !rs->Eof(); rs->MoveNext())
        names << rs->Fields(QStringLiteral("name")).toString();
    iWarehouse->Clear();
    for (const QString& n : names)
        iWarehouse->AddItem(n);
    iWarehouse->setText(keep);
}

void fLedger::FilliCharge()
{
    const QString action = GetAction();
    // An empty table name means this kind has no contact list. The combo is then left empty, apart
    // from the kept text.
    const QString table = catalogue::ContactTable(action);
    // The Customer and Supplier tables get their own captions, the two cash kinds get theirs by
    // kind word, and everything else falls back to "Charge:". This runs on every activation and
    // every kind change, so it overrides whatever caption the language pass gave cCharge.
    cCharge->setCaption(table == QLatin1String("Customer")    ? QStringLiteral("Pelanggan:")
                        : table == QLatin1String("Supplier")  ? QStringLiteral("Supplier:")
                        : action == QLatin1String("Cash In")  ? QStringLiteral("Penyetor:")
                        : action == QLatin1String("Cash Out") ? QStringLiteral("Penerima:")
                                                              : QStringLiteral("Charge:"));
    const QString keep = iCharge->Text();
    iCharge->Clear();
    if (!table.isEmpty()) {
        QStringList names;
        // The table name reaching this query can only be a non-empty value returned by
        // ContactTable, put inside backticks.
        for (auto rs = OpenRecordset(QStringLiteral("select `name` from `") + table + QLatin1Char('`')); !rs->Eof();
             rs->MoveNext())
            names << rs->Fields(QStringLiteral("name")).toString();
        for (const QString& n : names)
            iCharge->AddItem(n);
    }
    iCharge->setText(keep);
}

void fLedger::iAction_Click()
{
    // Choosing a kind refills only the charge list and its caption; the item lookup is not run
    // again here.
    FilliCharge();
}

// ---------------------------------------------------------------- activation

void fLedger::Form_Activate()
{
    // Both lists are rebuilt on every activation, so names added elsewhere while the dialog was
    // away show up.
    FilliWarehouse();
    FilliCharge();
    // The warehouse label, combo and button show only when the Warehouse setting is exactly 1.
    // iAction_KeyDown checks the combo's visibility to decide where Enter goes.
    const bool warehouse = ConfigNumber(QStringLiteral("Warehouse")) == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(cWarehouse), static_cast<QWidget*>(iWarehouse), static_cast<QWidget*>(bWarehouse)})
        w->setVisible(warehouse);
    // The first-show steps run once per showing: hiding the suggestions and focusing the kind. A
    // later activation while still shown, such as coming back from a picker, leaves focus where it
    // was. hideEvent clears the flag.
    if (m_showing)
        return;
    m_showing = true;
    iItems->hide();
    iAction->setFocus();
}

void fLedger::hideEvent(QHideEvent* e)
{
    m_showing = false;
    Form::hideEvent(e);
}

// ---------------------------------------------------------------- item lookup

void fLedger::clearItem()
{
    // Brings the item fields back to the no-item state: no name or unit, a price and total of 0,
    // and a quantity of 1.
    iName->setText(QString());
    iUnit->setCaption(QString());
    iPrice->setText(QStringLiteral("0"));
    iQuantity->setText(QStringLiteral("1"));
    iTotal->setText(QStringLiteral("0"));
}

void fLedger::iCode_Change()
{
    const QString code = iCode->Text();
    const QString action = GetAction();
    // A code that is empty or only spaces, or a missing kind, hides the suggestions and clears the
    // item. No lookup runs in that case.
    if (code.trimmed().isEmpty() || action == kUnknown) {
        iItems->hide();
        clearItem();
        return;
    }
    // The item is looked up for this kind and code. The price shown is the net of its price and
    // discount, not the list price.
    const std::optional<cashier::ItemRecord> item = cashier::FindItem(app().DbConn(), action, code);
    if (!item) {
        clearItem();
    } else {
        iName->setText(item->name);
        iPrice->setText(FormatNumber(catalogue::NetPrice(item->price, item->discount)));
        iUnit->setCaption(item->satuan);
    }
    // The total is recomputed from the new price and the current quantity, whether or not an item
    // was found.
    iQuantity_Change();
    FilliItems();
    const int n = iItems->ListCount();
    // The list shows when there are two or more suggestions, or one whose code differs from what
    // was typed. Typing "AB" with only "ABC" offered shows it; typing "ABC" with only "ABC"
    // offered hides it, since that item is already filled in.
    iItems->setVisible(n >= 2 || (n == 1 && catalogue::RowCode(iItems->List(0)) != code));
    // Raised so it lies above the fields it overlaps rather than under them.
    if (iItems->isVisible())
        iItems->raise();
}

void fLedger::FilliItems()
{
    const QString code = iCode->Text();
    // It returns without clearing, so the old rows stay in the list. iCode_Change hides the list
    // before this can happen with an empty code.
    if (code.isEmpty() || GetAction() == kUnknown)
        return;
    const QStringList rows = cashier::ItemSuggestionRows(app().DbConn(), GetAction(), code);
    iItems->Clear();
    iItems->AddItems(rows);
}

void fLedger::iItemsSelected()
{
    const int i = iItems->ListIndex();
    // With no row selected nothing changes, and the list stays open.
    if (i < 0)
        return;
    // Only the code part of the row is written back to iCode. The list is then hidden and focus
    // returns to the code box.
    iCode->setText(catalogue::RowCode(iItems->List(i)));
    iItems->hide();
    iCode->setFocus();
}

// ---------------------------------------------------------------- arithmetic

// The amount follows every change of the net price, typed, pasted or
// picked, as it follows the quantity: a row never books a total that its
// price and quantity do not give.
void fLedger::iPrice_Change()
{
    // The price box is reformatted first, then the total follows from the reformatted text.
    FormatNumberBox(iPrice);
    iQuantity_Change();
}

void fLedger::iQuantity_Change()
{
    // An emptied price is set to "0" so LineTotalText always receives a figure.
    if (iPrice->Text().isEmpty())
        iPrice->setText(QStringLiteral("0"));
    // The total is built only from the quantity and price texts; nothing is taken from the total
    // box.
    iTotal->setText(cashier::LineTotalText(iQuantity->Text(), iPrice->Text()));
}

void fLedger::iTotal_Change()
{
    // Only reformats. A typed total changes neither price nor quantity, so it can disagree with
    // them, which bSave_Click handles under TotalDisagrees.
    FormatNumberBox(iTotal);
}

// ---------------------------------------------------------------- pickers

void fLedger::bBrowse_Click()
{
    // Without a kind no picker opens, because the registered kind lambda would give the picker
    // nothing to filter by.
    if (GetAction() != kUnknown)
        picker::Open(QStringLiteral("Items"), m_codeTarget);
}

void fLedger::bCharge_Click()
{
    if (GetAction() != kUnknown)
        picker::Open(QStringLiteral("Charge"), m_chargeTarget);
}

void fLedger::bWarehouse_Click()
{
    if (GetAction() != kUnknown)
        picker::Open(QStringLiteral("Warehouse"), m_warehouseTarget);
}

// ---------------------------------------------------------------- keys

void fLedger::iAction_KeyDown(int& KeyCode, int)
{
    // Only Enter is handled here; every other key keeps its normal effect in the combo.
    if (KeyCode != vbKeyReturn)
        return;
    // Enter skips the date.
    if (iWarehouse->isVisible())
        iWarehouse->setFocus();
    else
        iCharge->setFocus();
}

void fLedger::iWarehouse_KeyDown(int& KeyCode, int)
{
    // Enter moves on like Tab, and F12 opens the warehouse picker as the browse button does.
    if (KeyCode == vbKeyReturn)
        SendTab();
    else if (KeyCode == vbKeyF12)
        bWarehouse_Click();
}

void fLedger::iWarehouse_KeyPress(int& KeyAscii)
{
    // Each typed character is passed through ProperKey together with the text outside the
    // selection, and the returned key replaces it.
    KeyAscii = ProperKey(KeyAscii, iWarehouse->UnselectedText());
}

void fLedger::iCharge_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        SendTab();
    else if (KeyCode == vbKeyF12)
        bCharge_Click();
}

void fLedger::iCharge_KeyPress(int& KeyAscii)
{
    KeyAscii = ProperKey(KeyAscii, iCharge->UnselectedText());
}

void fLedger::iCode_KeyDown(int& KeyCode, int)
{
    // Enter closes any suggestions and jumps straight to the name, so the list, which comes next
    // in tab order, is skipped.
    if (KeyCode == vbKeyReturn) {
        iItems->hide();
        iName->setFocus();
    } else if (KeyCode == vbKeyDown) {
        // Down goes into the list only while it is shown, and selects the first row if none is
        // selected, so a following Enter always has a row to take.
        if (iItems->isVisible()) {
            iItems->setFocus();
            if (iItems->ListIndex() < 0)
                iItems->setListIndex(0);
        }
    } else if (KeyCode == vbKeyF12) {
        bBrowse_Click();
    }
}

void fLedger::iCode_KeyPress(int& KeyAscii)
{
    // Every character typed into the code goes through UpperKey.
    KeyAscii = UpperKey(KeyAscii);
}

void fLedger::iItems_KeyDown(int& KeyCode, int)
{
    // Enter in the list takes the selected row, just as a double-click does.
    if (KeyCode == vbKeyReturn)
        iItemsSelected();
}

void fLedger::iTotal_KeyDown(int& KeyCode, int)
{
    // Enter in the total saves at once, without passing through the note.
    if (KeyCode == vbKeyReturn)
        bSave_Click();
}

void fLedger::iDescription_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSave_Click();
}

void fLedger::iDescription_KeyPress(int& KeyAscii)
{
    KeyAscii = ProperKey(KeyAscii, iDescription->UnselectedText());
}

// ---------------------------------------------------------------- load, save, close

void fLedger::LoadRow(const ledger::StoredJournalRow& row)
{
    // The stored row is kept in Loaded, where bSave_Click and the rewrite compare against it.
    // Clearing RewriteRefused means a refusal from an earlier row does not carry over.
    Loaded = row;
    RewriteRefused = false;
    // A kind the list does not hold leaves it as the last close left it.
    const int index = ledger::ActionIndex(row.category);
    if (index >= 0 && index < iAction->ListCount())
        iAction->setListIndex(index);
    // An invalid moment leaves the date picker as it was.
    if (row.moment.isValid())
        iMoment->setValue(row.moment);
    iWarehouse->setText(row.warehouse);
    iCharge->setText(row.charge);
    iCode->setText(row.code);
    iName->setText(row.description);
    iPrice->setText(FormatNumber(row.subtotal));
    // The quantity goes through QuantityFieldText, the same text form entry() produces, so an
    // unchanged quantity reads back identically.
    iQuantity->setText(cashier::QuantityFieldText(row.quantity));
    iDescription->setText(row.note);
    // The amount the row books, whatever price and quantity give: a save
    // that changes nothing writes it again.
    iTotal->setText(FormatNumber(row.amount));
}

ledger::JournalEntry fLedger::entry() const
{
    // Every field is taken from its box as shown, with figures kept as text. The operator is the
    // current user, not anything stored with the row.
    ledger::JournalEntry e;
    e.action = GetAction();
    e.moment = iMoment->Value();
    e.note = iDescription->Text();
    e.cashier = app().CurrentUser;
    e.warehouse = iWarehouse->Text();
    e.charge = iCharge->Text();
    e.code = iCode->Text();
    e.name = iName->Text();
    e.price = iPrice->Text();
    // The quantity as its box reads it, in a text every later reader of the
    // row takes as that figure ("1,000" where a comma groups is a thousand).
    const platform::FigureReading quantity = platform::ReadBoxFigure(iQuantity->Text(), true);
    // A quantity that reads cleanly is rewritten in canonical form. If reading it fails, the raw
    // box text is passed on unchanged.
    e.quantity =
        quantity.fault == platform::FigureFault::None ? cashier::QuantityFieldText(quantity.value) : iQuantity->Text();
    e.unit = iUnit->Caption();
    e.total = iTotal->Text();
    return e;
}

void fLedger::bSave_Click()
{
    // If any of the three figures cannot be read, nothing is checked or written.
    if (!FiguresRead({iQuantity, iPrice, iTotal}))
        return;
    // The mode comes from the window caption. Any caption other than the four handled ones passes
    // the checks and then writes nothing.
    const QString mode = Caption();
    const bool rewrite = mode == QLatin1String("Edit") || mode == QLatin1String("Ubah");
    const ledger::JournalEntry e = entry();
    // The loaded row is passed only when rewriting; for an add the check has no earlier row to
    // compare with.
    const ledger::EntryProblem problem = ledger::CheckEntry(e, rewrite ? &Loaded : nullptr);
    if (problem != ledger::EntryProblem::None) {
        MsgWarn(ledger::ProblemMessage(problem), MsgTitleWarn);
        // Focus goes to the box that holds the problem. Any problem not listed, such as one about
        // the item, lands on the code box.
        switch (problem) {
        case ledger::EntryProblem::NoAction: iAction->setFocus(); break;
        case ledger::EntryProblem::NoQuantity:
        case ledger::EntryProblem::Negative: iQuantity->setFocus(); break;
        case ledger::EntryProblem::TotalDisagrees: iTotal->setFocus(); break;
        default: iCode->setFocus(); break;
        }
        return;
    }

    App& a = app();
    // After an add, only warehouse, charge, code and note are cleared. Kind, date and focus on the
    // kind are kept, so the next row can follow quickly.
    if (mode == QLatin1String("Add") || mode == QLatin1String("Tambah")) {
        Write(WriteKind{NewsJournal, ledger::EntryKey(e)},
              [&](DbConnection& db) { return ledger::AddJournalEntry(db, a.DbKind, e); });
        iWarehouse->setText(QString());
        iCharge->setText(QString());
        iCode->setText(QString());
        iDescription->setText(QString());
        iAction->setFocus();
    } else if (rewrite) {
        ledger::StoredJournalRow now;
        // The rewrite has three outcomes: Changed when the stored row differs from Loaded, Saved,
        // and any other, which means the row is gone.
        const ledger::Rewrite outcome = Write(WriteKind{NewsJournal, ledger::EntryKey(e)}, [&](DbConnection& db) {
            const ledger::Rewrite o = ledger::RewriteJournalEntry(db, a.DbKind, Loaded, e, &now);
            // The journal shown behind the dialog shows the row as it is now.
            if (o == ledger::Rewrite::Changed)
                TellAlso(NewsJournal);
            return o;
        });
        // Changed keeps the dialog open, Saved closes it quietly, and a missing row closes it with
        // the GoneMessage for Loaded's id.
        if (outcome == ledger::Rewrite::Changed)
            rewriteChanged(now);
        else
            rewriteDone(outcome == ledger::Rewrite::Saved ? QString() : ledger::GoneMessage(Loaded.id));
    }
}

void fLedger::rewriteChanged(const ledger::StoredJournalRow& now)
{
    // A non-empty refusal for the row as it now stands ends the edit, closing the dialog and
    // showing why.
    if (const QString refusal = ledger::RewriteRefusal(now); !refusal.isEmpty())
        return rewriteDone(refusal);
    // What was typed stays for the operator to save again, knowingly: the
    // next save compares with the row as it is now.
    Loaded = now;
    // The warning is shown with the dialog still open and the operator's typed values untouched.
    MsgWarn(ledger::ChangedMessage(now.id), MsgTitleWarn);
}

void fLedger::rewriteDone(const QString& refusal)
{
    // RewriteRefused is true only when a refusal text was given; a plain successful save leaves it
    // false.
    RewriteRefused = !refusal.isEmpty();
    // The dialog is closed before the warning, so the message appears with the dialog already
    // hidden.
    bClose_Click();
    if (RewriteRefused)
        MsgWarn(refusal, MsgTitleWarn);
}

void fLedger::bClose_Click()
{
    // Only kind, charge, code and quantity are reset, so the next opening starts with no kind.
    // Warehouse, date, price and note keep their last values until LoadRow or the operator
    // overwrites them.
    iAction->setListIndex(-1);
    iCharge->setText(QString());
    iCode->setText(QString());
    iQuantity->setText(QStringLiteral("1"));
    // Hiding runs hideEvent, which clears m_showing so the next activation repeats the first-show
    // steps.
    Hide();
}
