/*
 * Runs the list window of a catalogue table: items with a category choice, or contacts, warehouse
 * included. Activation picks the table from the picker target and the Tag, then fills the column
 * list that chooses the filter field and the category list. It also sets the caption and enables
 * the commands the master right allows. FilliItems is the one path that fills the list: two header
 * rows, then rows read page by page or all at once, plus the SQL that Excel export reruns. OK
 * writes the chosen row's code or looked-up value into the target field; add, edit and delete go
 * through the item or contact dialog.
 */
#include "catalogue/fmaster.h"

#include "catalogue/listprint.h"
#include "catalogue/listrows.h"

#include "catalogue/fadd.h"
#include "catalogue/fcharge.h"
#include "catalogue/model/catalogue.h"
#include "catalogue/model/names.h"
#include "catalogue/model/pagedlist.h"
#include "catalogue/picker.h"
#include "core/app.h"
#include "core/fieldkeys.h"
#include "core/mmain.h"
#include "data/owntext.h"
#include "lang/mlang.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "shell/fmain.h"

#include <stdexcept>

using namespace platform;
using namespace mMain;
using mLang::LangGrid;

namespace {

QStringList gridTexts(const QStringList& keys)
{
    QStringList out;
    for (const QString& k : keys)
        out << LangGrid(k);
    return out;
}

} // namespace

fMaster* MasterWindow()
{
    return app().form<fMaster>();
}

fMaster::fMaster() : Form(QStringLiteral("fMaster"), QStringLiteral("Data"))
{
    resize(900, 560);
    setMinimumSize(700, 420);
    cCategory2 = PlaceLabel(this, QStringLiteral("cCategory2"), QStringLiteral("Kategori:"), 12, 12, 70, 24);
    iCategory2 = new ComboBox(this, QStringLiteral("iCategory2"), false);
    iCategory2->setGeometry(84, 12, 160, 24);
    cFilter = PlaceLabel(this, QStringLiteral("cFilter"), QStringLiteral("Filter:"), 256, 12, 50, 24);
    iCategory = new ComboBox(this, QStringLiteral("iCategory"), false);
    iCategory->setGeometry(308, 12, 130, 24);
    iFilter = new TextBox(this, QStringLiteral("iFilter"));
    iFilter->setGeometry(442, 12, 130, 24);
    iSearch = new TextBox(this, QStringLiteral("iSearch"));
    iSearch->setGeometry(588, 12, 160, 24);
    bSearch = new WanButton(this, QStringLiteral("bSearch"), QStringLiteral("&Cari"));
    bSearch->setGeometry(752, 10, 80, 28);

    iItems = new ListBox(this, QStringLiteral("iItems"));
    iItems->setFont(fixedFont(QStringLiteral("OCR A Std"), 8));
    iItems->setGeometry(12, 46, 876, 420);
    iCheck = new CheckBox(this, QStringLiteral("iCheck"), QStringLiteral("&Tandai Semua"));
    iCheck->setGeometry(12, 474, 160, 24);

    // Each entry gives the member to set, the control name and the caption; the loop lays them
    // left to right.
    const QList<QPair<WanButton**, QPair<const char*, const char*>>> buttons = {
        {&bOK, {"bOK", "&OK"}},           {&bAdd, {"bAdd", "&Tambah"}},
        {&bEdit, {"bEdit", "&Ubah"}},     {&bDelete, {"bDelete", "&Hapus"}},
        {&bClear, {"bClear", "&Bersih"}}, {&bPrint, {"bPrint", "&Cetak"}},
        {&bExcel, {"bExcel", "&Excel"}},  {&bRefresh, {"bRefresh", "&Refresh"}},
        {&bClose, {"bClose", "&Tutup"}},
    };
    int x = 12;
    for (const auto& b : buttons) {
        *b.first = new WanButton(this, QLatin1String(b.second.first), QLatin1String(b.second.second));
        (*b.first)->setGeometry(x, 508, 90, 34);
        // Buttons are 90 wide with a 6-pixel gap: bOK at x 12, bAdd at 108, and bClose, the ninth,
        // at 780.
        x += 96;
    }

    iCategory2->Click = [this] { iCategory2_Click(); };
    iCategory->Click = [this] { iCategory_Click(); };
    iCategory->events.KeyDown = [this](int& KeyCode, int Shift) { iCategory_KeyDown(KeyCode, Shift); };
    iFilter->Change = [this] { iFilter_Change(); };
    FocusColours(iFilter);
    // The list, a button or the field box: each acts on the list the filter
    // text asks for.
    iFilter->events.LostFocus = [this] {
        FocusOff(iFilter);
        flushFilter();
    };
    iFilter->events.KeyDown = [this](int& KeyCode, int Shift) { iFilter_KeyDown(KeyCode, Shift); };
    // The filter waits 250 ms after the last change. Each keystroke restarts the single-shot
    // timer, so three quick keystrokes fill the list once, not three times.
    m_filterWait.setSingleShot(true);
    m_filterWait.setInterval(250);
    connect(&m_filterWait, &QTimer::timeout, this,
            [this] { runHandler(QStringLiteral("fMaster.iFilter_Change"), [this] { filterNow(); }); });
    iSearch->events.GotFocus = [this] { iSearch_GotFocus(); };
    iSearch->events.LostFocus = [this] { FocusOff(iSearch); };
    iSearch->events.KeyDown = [this](int& KeyCode, int Shift) { iSearch_KeyDown(KeyCode, Shift); };
    iItems->DblClick = [this] { bOK_Click(); };
    iItems->events.KeyDown = [this](int& KeyCode, int Shift) { iItems_KeyDown(KeyCode, Shift); };
    iCheck->Click = [this] { iCheck_Click(); };
    // Each tick or untick of a row brings the mark-all box in line with the marks.
    iItems->ItemCheck = [this](int) { catalogue::ShowMarkState(*iCheck, *iItems); };
    bSearch->Click = [this] { bSearch_Click(); };
    bOK->Click = [this] { bOK_Click(); };
    bAdd->Click = [this] { bAdd_Click(); };
    bEdit->Click = [this] { bEdit_Click(); };
    bDelete->Click = [this] { bDelete_Click(); };
    bClear->Click = [this] { bClear_Click(); };
    bPrint->Click = [this] { bPrint_Click(); };
    bExcel->Click = [this] { bExcel_Click(); };
    bRefresh->Click = [this] { bRefresh_Click(); };
    bClose->Click = [this] { bClose_Click(); };
    // Catalogue changes reported by the session reach catalogueChanged for as long as this window
    // exists.
    app().OnSession(this, [this](ShopSession& s) {
        connect(&s, &ShopSession::catalogueChanged, this, &fMaster::catalogueChanged);
    });
}

// Shut, it reads its table afresh when it opens.
void fMaster::catalogueChanged()
{
    if (isVisible())
        FilliCategory2();
}

void fMaster::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // At the starting 900 by 560 this gives a 876 by 420 list, the check box at y 474 and the
    // buttons at y 508, as the constructor placed them.
    iItems->setGeometry(12, 46, width() - 24, height() - 140);
    iCheck->move(12, height() - 86);
    int x = 12;
    for (WanButton* b : {bOK, bAdd, bEdit, bDelete, bClear, bPrint, bExcel, bRefresh, bClose}) {
        b->move(x, height() - 52);
        x += 96;
    }
}

// ---------------------------------------------------------------- activation

void fMaster::Form_Activate()
{
    const picker::Target* row = m_target.get();
    if (isItems()) {
        QString table = catalogue::ItemsTable(picker::Kind(m_target));
        // A target that names its own table wins over the table of its kind; an empty result
        // leaves TableName as it was.
        if (row && !row->table.isEmpty())
            table = row->table;
        if (!table.isEmpty())
            TableName = table;
        FillICategory();
        iCategory2->setVisible(true);
        cCategory2->setVisible(true);
        FilliCategory2();
    } else {
        // A Tag of "Warehouse" forces the warehouse table whatever the target is.
        if (Tag == QLatin1String("Warehouse")) {
            TableName = QStringLiteral("Warehouse");
        } else {
            const QString table = catalogue::ContactTable(picker::Kind(m_target));
            if (!table.isEmpty())
                TableName = table;
        }
        FillICategory();
        // Contacts have no categories: the box holds only the all-categories entry and stays
        // hidden, though bPrint still reads its text.
        iCategory2->Clear();
        iCategory2->AddItem(LangGrid(QStringLiteral("tGlobal")));
        iCategory2->setListIndex(0);
        iCategory2->setVisible(false);
        cCategory2->setVisible(false);
        FilliItems(QString());
    }
    setCaption(catalogue::ListCaption(TableName));
    // Every browse button leads here; without the master right the window
    // only picks, whichever field opened it.
    for (WanButton* b : {bAdd, bEdit, bDelete, bClear})
        b->setEnabled(app().Rights.master);
    iItems->setFocus();
}

void fMaster::Form_KeyDown(int& KeyCode, int Shift)
{
    // F11 or the keypad plus opens the add dialog when allowed. KeyCode is zeroed so the key goes
    // no further even when add is disabled; other keys go to the base form.
    if (KeyCode == vbKeyF11 || KeyCode == vbKeyAdd) {
        KeyCode = 0;
        if (bAdd->isEnabled())
            bAdd_Click();
    } else {
        Form::Form_KeyDown(KeyCode, Shift);
    }
}

// ---------------------------------------------------------------- the list

void fMaster::FilliItems(const QString& where)
{
    // Whatever fills the list now, a filter typed before must not refill
    // it later.
    m_filterWait.stop();
    iItems->Clear();
    // A list filled again has no marks, whatever the box said before.
    catalogue::ShowMarkState(*iCheck, *iItems);
    const bool items = isItems();
    // The title row and the rule are always the first two rows. Elsewhere, ListIndex below 2 means
    // no data row and ListCount below 3 means an empty list.
    if (items)
        FillH();
    else
        FillH2();
    // Without a table the list shows only the headers, and the empty SQL makes Excel do nothing.
    if (TableName.isEmpty()) {
        iItemsSql.clear();
        return;
    }
    DbConnection& db = app().DbConn();
    // Kept for the Excel export, which reads the records afresh with this SQL and the same
    // condition.
    iItemsSql = items ? catalogue::ItemsExportSql(TableName, where) : catalogue::ContactsExportSql(TableName, where);
    // The whole table, one category of it or the rows a search word finds
    // (a scan of the table, in its order) are read as they come into sight;
    // a column filter, which the engine may read through an index in that
    // index's order, is read through.
    const QString search =
        items ? catalogue::ItemSearchCondition(iSearch->Text()) : catalogue::ContactSearchCondition(iSearch->Text());
    // Only three conditions are paged: none, the search condition of the current search text, and,
    // for items, the condition of the chosen category. A column filter from filterNow matches none
    // of them and is read in full.
    if (catalogue::CanPage(db) &&
        (where.isEmpty() || where == search || (items && where == catalogue::CategoryCondition(iCategory2->Text())))) {
        // The two header rows are copied out so the joined source shows them above the rows
        // PagedList reads.
        QStringList head;
        for (int i = 0; i < iItems->ListCount(); ++i)
            head << iItems->List(i);
        // The list SQL is built without a condition; PagedList takes the condition apart, with the
        // connection's row key as its key column.
        auto data = std::make_shared<catalogue::PagedList>(db,
                                                           items ? catalogue::ItemsListSql(TableName, QString())
                                                                 : catalogue::ContactsListSql(TableName, QString()),
                                                           where, QStringList{db.rowKey()},
                                                           items ? catalogue::PagedList::MakeRow(catalogue::ItemRow)
                                                                 : catalogue::PagedList::MakeRow(catalogue::ContactRow),
                                                           QStringList{TableName});
        iItems->setSource(std::make_shared<JoinedSource>(
            std::vector<std::shared_ptr<RowSource>>{std::make_shared<LinesSource>(head), data}));
        return;
    }
    // Reads every matching row at once and returns to the top of the list.
    auto rs =
        db.OpenCursor(items ? catalogue::ItemsListSql(TableName, where) : catalogue::ContactsListSql(TableName, where));
    iItems->AddItems(items ? catalogue::ItemRowMaker(*rs) : catalogue::ContactRowMaker(*rs));
    iItems->scrollToTop();
}

void fMaster::FillH()
{
    iItems->AddItem(catalogue::ItemTitleRow(gridTexts(catalogue::ItemTitleKeys())));
    iItems->AddItem(catalogue::Rule());
}

void fMaster::FillH2()
{
    iItems->AddItem(catalogue::ContactTitleRow(gridTexts(catalogue::ContactTitleKeys())));
    iItems->AddItem(catalogue::Rule());
}

void fMaster::FillICategory()
{
    iCategory->Clear();
    // The column titles double as filter choices: entry i filters on the field ItemFilterField or
    // ContactFilterField gives for i, and an entry with no field filters nothing.
    for (const QString& t : gridTexts(isItems() ? catalogue::ItemTitleKeys() : catalogue::ContactTitleKeys()))
        iCategory->AddItem(t);
}

void fMaster::FilliCategory2()
{
    if (!isItems()) {
        FilliItems(QString());
        return;
    }
    iCategory2->Clear();
    iCategory2->AddItem(LangGrid(QStringLiteral("tGlobal")));
    // Without a table only the all-categories entry is offered.
    if (!TableName.isEmpty())
        iCategory2->AddItems(
            catalogue::KeptNames(app().DbConn(), catalogue::DistinctCategoriesSql(TableName), {TableName}));
    iCategory2->setListIndex(0);
}

QString fMaster::GetIItemsCode(int row) const
{
    return catalogue::RowCode(iItems->List(row));
}

// ---------------------------------------------------------------- filters

void fMaster::iCategory2_Click()
{
    // m_keepFilter is set only while iFilter_Change resets the category, so the text just typed is
    // not wiped by that reset.
    if (!m_keepFilter)
        iFilter->setText(QString());
    iSearch->setText(QString());
    // Index 0 is the all-categories entry, and a text equal to it also counts as no category.
    if (iCategory2->ListIndex() > 0 && iCategory2->Text() != iCategory2->List(0))
        FilliItems(catalogue::CategoryCondition(iCategory2->Text()));
    else
        FilliItems(QString());
}

void fMaster::iFilter_Change()
{
    // Back to all categories; the text just typed stays.
    m_keepFilter = true;
    // The guard keeps iCategory2_Click, should this reset reach it, from clearing the filter text.
    iCategory2->setListIndex(0);
    m_keepFilter = false;
    iSearch->setText(QString());
    const int index = iCategory->ListIndex();
    // A column with no field filters nothing: any pending wait is dropped and the list stays as it
    // is.
    if ((isItems() ? catalogue::ItemFilterField(index) : catalogue::ContactFilterField(index)).isEmpty()) {
        m_filterWait.stop();
        return;
    }
    m_filterWait.start();
}

void fMaster::iFilter_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        flushFilter();
}

void fMaster::flushFilter()
{
    // Only a waiting filter is applied; with none pending, Enter or leaving the box does not
    // refill the list.
    if (m_filterWait.isActive())
        filterNow();
}

void fMaster::filterNow()
{
    m_filterWait.stop();
    // A window closed meanwhile fills its list afresh when it opens.
    if (!isVisible())
        return;
    const int index = iCategory->ListIndex();
    const QString field = isItems() ? catalogue::ItemFilterField(index) : catalogue::ContactFilterField(index);
    // The field is looked up again, since the chosen column may have changed during the wait.
    if (!field.isEmpty())
        FilliItems(catalogue::FieldCondition(field, iFilter->Text()));
}

void fMaster::iCategory_Click()
{
    // A new column reapplies the filter only when the filter box has text other than blanks.
    if (!iFilter->Text().trimmed().isEmpty())
        iFilter_Change();
}

void fMaster::iCategory_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        iFilter->setFocus();
}

void fMaster::iSearch_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyReturn)
        bSearch_Click();
}

void fMaster::iSearch_GotFocus()
{
    FocusOn(iSearch);
    // Starting a search drops the category and the column filter, so the search covers the whole
    // table.
    iCategory2->setListIndex(0);
    iFilter->setText(QString());
}

void fMaster::bSearch_Click()
{
    const QString k = iSearch->Text();
    FilliItems(isItems() ? catalogue::ItemSearchCondition(k) : catalogue::ContactSearchCondition(k));
}

void fMaster::bRefresh_Click()
{
    FilliItems(QString());
}

void fMaster::iCheck_Click()
{
    // Value 1 marks every row; any other value unmarks them all.
    const bool on = iCheck->Value() == 1;
    for (int i = 0; i < iItems->ListCount(); ++i)
        iItems->setSelected(i, on);
}

void fMaster::iItems_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyDelete) {
        if (bDelete->isEnabled())
            bDelete_Click();
    } else if (KeyCode == vbKeyReturn) {
        bOK_Click();
    }
}

// ---------------------------------------------------------------- the pick

void fMaster::bOK_Click()
{
    // Rows 0 and 1 are the headers and -1 is no row; none of them can be picked.
    if (iItems->ListIndex() < 2)
        return;
    const picker::Target* target = m_target.get();
    // Without a target the window only browses, so OK does nothing.
    if (!target)
        return;
    // A record deleted or replaced since the list was filled is told, and
    // the picker stays open on the list as it is now.
    const std::optional<QString> row = chosenRow();
    if (!row)
        return;
    const QString pick = catalogue::RowCode(*row);
    QString value = pick;
    // A target that wants something other than the code gets the value read from the table by the
    // code; a null result leaves the window open.
    if (target->value != picker::Value::Code) {
        const QVariant v = GetValue(target->value == picker::Value::Name ? catalogue::NameByCodeSql(TableName, pick)
                                                                         : catalogue::CodeByCodeSql(TableName, pick));
        if (v.isNull())
            return;
        value = Str(v);
    }
    // Taken before the write and the close. The QPointer turns null if the field is destroyed
    // meanwhile, so focus goes only to a field that still exists.
    QPointer<QWidget> field = target->field;
    target->write(value);
    bClose_Click();
    if (field)
        field->setFocus();
}

void fMaster::bClose_Click()
{
    Hide();
}

// ---------------------------------------------------------------- commands

void fMaster::bAdd_Click()
{
    if (isItems()) {
        fAdd* f = AddWindow();
        // With the fMaster tag, the dialog takes this window's TableName when it activates.
        f->bSave->Tag = QStringLiteral("fMaster");
        f->setCaption(QStringLiteral("Tambah"));
        f->ShowModal();
    } else {
        fCharge* f = ChargeWindow();
        f->bSave->Tag = QStringLiteral("fMaster");
        f->setCaption(QStringLiteral("Tambah"));
        f->ShowModal();
    }
}

std::optional<QString> fMaster::chosenRow()
{
    DbConnection& db = app().DbConn();
    const std::optional<QString> row = catalogue::ChosenRow(
        *iItems, [&](const QString& shown) { return catalogue::TableRowShown(db, TableName, shown); },
        [&](const QString& code) { return catalogue::CodeExists(db, TableName, code); });
    // An unusable row refills the categories, so the list shows the table as it is now.
    if (!row)
        FilliCategory2();
    return row;
}

void fMaster::bEdit_Click()
{
    if (iItems->ListIndex() < 2)
        return;
    const std::optional<QString> row = chosenRow();
    if (!row)
        return;
    // The record is read by the code of the row as checked by chosenRow.
    auto rs = OpenRecordset(catalogue::RecordSql(TableName, catalogue::RowCode(*row)));
    if (isItems()) {
        fAdd* f = AddWindow();
        f->bSave->Tag = QStringLiteral("fMaster");
        f->setCaption(QStringLiteral("Ubah"));
        // LoadRecord runs before ShowModal, so the dialog's snapshot is in place when it
        // activates.
        f->LoadRecord(*rs);
        f->ShowModal();
    } else {
        fCharge* f = ChargeWindow();
        f->bSave->Tag = QStringLiteral("fMaster");
        f->setCaption(QStringLiteral("Ubah"));
        f->LoadRecord(*rs);
        f->ShowModal();
    }
}

void fMaster::bDelete_Click()
{
    if (iItems->ListIndex() < 2)
        return;
    const std::optional<QString> row = chosenRow();
    if (!row)
        return;
    // Only a confirm result of 1 goes on to the delete.
    if (MsgConfirm(platform::OwnText("cDeleteSelected", QStringLiteral("Hapus Item terpilih?")), MsgTitleConfirm) != 1)
        return;
    // A positive count from deleteRows is reported with the gone message for this code.
    if (deleteRows({*row}) > 0)
        MsgWarn(catalogue::GoneMessage(catalogue::RowCode(*row)), MsgTitleWarn);
}

void fMaster::bClear_Click()
{
    // Fewer than three rows means only the two headers, so there is nothing to delete.
    if (iItems->ListCount() < 3)
        return;
    if (MsgConfirm(QStringLiteral("Hapus semua Item yang ditandai?"), MsgTitleConfirm) != 1)
        return;
    // All marked rows go in one write, and the count deleteRows returns is reported at once.
    catalogue::TellGone(deleteRows(catalogue::MarkedRows(*iItems)));
}

int fMaster::deleteRows(const QStringList& rows)
{
    // A row gone is shown gone here too.
    return Write(WriteKind{NewsCatalogue, {}, NewsCatalogue}, [&](DbConnection& db) {
        // The first callback checks a row against the table; the second deletes its code.
        return catalogue::DeleteRows(
            db, rows, [&](const QString& row) { return catalogue::TableRowShown(db, TableName, row); },
            [&](const QString& code) { db.Execute(catalogue::DeleteSql(TableName, code)); });
    });
}

// ---------------------------------------------------------------- outputs

void fMaster::bPrint_Click()
{
    catalogue::PrintFilters f;
    // The print carries the category, search and column filter behind the list, with the
    // all-categories text to compare against.
    f.category = iCategory2->Text();
    f.allCategory = LangGrid(QStringLiteral("tGlobal"));
    f.search = iSearch->Text();
    f.fieldCaption = iCategory->Text();
    f.filter = iFilter->Text();
    catalogue::PrintList(this, Caption(), f, *iItems);
}

void fMaster::bExcel_Click()
{
    // No SQL means no table was loaded, so there is nothing to export.
    if (iItemsSql.isEmpty())
        return;
    const bool items = isItems();
    const QStringList titles = gridTexts(items ? catalogue::ItemTitleKeys() : catalogue::ContactTitleKeys());
    catalogue::CheckListExport(*iItems);
    // The records go into the file as they are read.
    Work work(this, mLang::ExportTexts(Caption()));
    // Export reruns iItemsSql against the database rather than copying the rows on screen, so
    // paged rows not yet read are included.
    OpenWorkbook([&](const QString& path) { catalogue::ExportList(app().DbConn(), iItemsSql, items, titles, path); },
                 Caption());
}
