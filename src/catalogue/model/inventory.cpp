/*
 * Works out, for a word of the list window's table choice, which layout and tables it works on,
 * and builds that word's SQL, list rows, exports and writes. The words index kWords: "Sale Shop"
 * is the joined inventory view over inventory, shopitems and saleitems; the next four words go to
 * items tables and the last four to contact tables, both handed to the catalogue builders. Most
 * functions classify the word by LayoutOf and switch on it, so an unknown word gives an empty
 * string, an empty list or no write. One inventory item lives in six tables (shopitems, saleitems,
 * stock, stockshop, stocksale, inventory), and AddItem, EditItem and DeleteItem change them
 * together inside one transaction.
 */
#include "catalogue/model/inventory.h"

#include "data/sqltext.h"
#include "data/textcells.h"

using platform::AlignLeft;
using platform::AlignRight;
using platform::DbConnection;
using platform::Num;
using platform::Pad;
using platform::Quote;

namespace inventory {

namespace {

// The order is the index rule: 0 is the joined view, 1 to 4 items words, 5 to 8 contact words.
// LayoutOf and TableWord depend on these positions.
const QStringList kWords = {
    QStringLiteral("Sale Shop"), QStringLiteral("Sale"),     QStringLiteral("Shop"),
    QStringLiteral("Cash In"),   QStringLiteral("Cash Out"), QStringLiteral("Customer"),
    QStringLiteral("Supplier"),  QStringLiteral("Person"),   QStringLiteral("Warehouse"),
};

// Inner joins, so the joined view shows only codes present in inventory, shopitems and saleitems
// alike.
const QString kJoin = QStringLiteral("(inventory inner join shopitems on inventory.code=shopitems.code) "
                                     "inner join saleitems on inventory.code=saleitems.code");

// Widths of the ten joined columns: code, category, name and unit (left-aligned), then shop price,
// discount and net, then sale price, discount and net (right-aligned).
const int kJoinedWidths[] = {8, 12, 30, 10, 15, 15, 15, 15, 15, 15};

// Pads a title of the joined title row to its column's width, on the side that column's values
// use.
QString joinedCell(const QVariant& v, int i)
{
    return i < 4 ? AlignLeft(v, Pad(kJoinedWidths[i])) : AlignRight(v, Pad(kJoinedWidths[i]));
}

// Leaves the select bare when no condition is given, so no trailing blank is added.
QString withWhere(const QString& select, const QString& where)
{
    return where.isEmpty() ? select : select + QLatin1Char(' ') + where;
}

} // namespace

// An index outside kWords gives "", because value() returns a default QString for it.
QString TableWord(int index)
{
    return kWords.value(index);
}

// indexOf gives -1 for a word not in kWords, and no branch accepts -1, so it falls through to
// None. Words compare exactly, including case.
Layout LayoutOf(const QString& word)
{
    const qsizetype i = kWords.indexOf(word);
    if (i == 0)
        return Layout::Joined;
    if (i >= 1 && i <= 4)
        return Layout::Items;
    if (i >= 5)
        return Layout::Contacts;
    return Layout::None;
}

// "Cash In" gives "Cash InItems" and "Customer" stays "Customer". The joined view has no single
// table, so it gives "".
QString TableOf(const QString& word)
{
    switch (LayoutOf(word)) {
    case Layout::Items: return word + QStringLiteral("Items");
    case Layout::Contacts: return word;
    default: return QString();
    }
}

QString ListSql(const QString& word, const QString& where)
{
    switch (LayoutOf(word)) {
    case Layout::Joined:
        // Ten columns in the order of kJoinedWidths: the item's unit comes from shopitems, and
        // each side's net price is computed by the catalogue's rounding rule.
        return withWhere(
            QStringLiteral("select inventory.code, shopitems.category, shopitems.`name`, shopitems.satuan, "
                           "shopitems.price, shopitems.discount, ") +
                catalogue::NetPriceOf(QStringLiteral("shopitems")) +
                QStringLiteral(", saleitems.price, saleitems.discount, ") +
                catalogue::NetPriceOf(QStringLiteral("saleitems")) + QStringLiteral(" from ") + kJoin,
            where);
    case Layout::Items: return catalogue::ItemsListSql(TableOf(word), where);
    case Layout::Contacts: return catalogue::ContactsListSql(TableOf(word), where);
    case Layout::None: break;
    }
    return QString();
}

QString CategoriesSql(const QString& word)
{
    switch (LayoutOf(word)) {
    // Each category of the buying items once, kept when any item of it is
    // bound in the inventory: a probe per category, not a pass over the
    // join of every item. A server turns an exists into that pass; a value
    // of one row it looks up category by category.
    case Layout::Joined:
        // The outer query lists each category once, and the scalar subquery returns 1 or null for
        // it. A category whose items all lack an inventory or saleitems row is dropped.
        return QStringLiteral("select c.category from (select distinct category from shopitems) c where (select 1 "
                              "from ") +
               kJoin + QStringLiteral(" where shopitems.category = c.category limit 1) is not null");
    case Layout::Items: return catalogue::DistinctCategoriesSql(TableOf(word));
    // The box is hidden for the contacts; it still lists the warehouses.
    case Layout::Contacts: return QStringLiteral("select `name` from `Warehouse`");
    case Layout::None: break;
    }
    return QString();
}

// The tables the word's categories query reads: all three joined tables for the view, otherwise
// the one items table, or Warehouse for contacts.
QStringList CategoriesTables(const QString& word)
{
    switch (LayoutOf(word)) {
    case Layout::Joined: return ListTables(word);
    case Layout::Items: return {TableOf(word)};
    case Layout::Contacts: return {QStringLiteral("Warehouse")};
    case Layout::None: break;
    }
    return {};
}

// Qualifies rowKey for each joined table, so every table in the join has its own key. Items and
// contacts read one table, so rowKey stays bare.
QStringList ListKeys(const QString& word, const QString& rowKey)
{
    switch (LayoutOf(word)) {
    // A scan of the buying items, each joined with its inventory and
    // selling rows by code.
    case Layout::Joined:
        return {QStringLiteral("shopitems.") + rowKey, QStringLiteral("inventory.") + rowKey,
                QStringLiteral("saleitems.") + rowKey};
    case Layout::Items:
    case Layout::Contacts: return {rowKey};
    case Layout::None: break;
    }
    return {};
}

QStringList ListTables(const QString& word)
{
    switch (LayoutOf(word)) {
    case Layout::Joined: return {QStringLiteral("inventory"), QStringLiteral("shopitems"), QStringLiteral("saleitems")};
    case Layout::Items:
    case Layout::Contacts: return {TableOf(word)};
    case Layout::None: break;
    }
    return {};
}

QString CategoryCondition(const QString& word, const QString& category)
{
    switch (LayoutOf(word)) {
    // Unlike the other joined conditions, this one spells the table and column with capitals.
    case Layout::Joined: return QStringLiteral("where ShopItems.Category=") + Quote(category);
    case Layout::Items: return catalogue::CategoryCondition(category);
    default: return QString();
    }
}

QString SearchCondition(const QString& word, const QString& keyword)
{
    switch (LayoutOf(word)) {
    case Layout::Joined: {
        // One escaped "contains" pattern, reused for all four columns through %1.
        const QString p = catalogue::LikeContains(keyword);
        return QStringLiteral("where inventory.code like %1 or shopitems.category like %1 or shopitems.`name` like "
                              "%1 or shopitems.satuan like %1")
            .arg(p);
    }
    case Layout::Items: return catalogue::ItemSearchCondition(keyword);
    case Layout::Contacts: return catalogue::ContactSearchCondition(keyword);
    case Layout::None: break;
    }
    return QString();
}

// tableIndex follows kWords order, and columnIndex follows the list's columns; for the joined view
// 6 and 9 are the computed net prices. A table index outside 0 to 7, or a column past the end,
// gives "".
QString FilterField(int tableIndex, int columnIndex)
{
    static const QStringList joined = {
        QStringLiteral("shopitems.Code"),
        QStringLiteral("shopitems.Category"),
        QStringLiteral("shopitems.Name"),
        QStringLiteral("shopitems.Satuan"),
        QStringLiteral("shopitems.price"),
        QStringLiteral("shopitems.discount"),
        catalogue::NetPriceOf(QStringLiteral("shopitems")),
        QStringLiteral("saleitems.price"),
        QStringLiteral("saleitems.discount"),
        catalogue::NetPriceOf(QStringLiteral("saleitems")),
    };
    if (tableIndex == 0)
        return joined.value(columnIndex);
    if (tableIndex >= 1 && tableIndex <= 4)
        return catalogue::ItemFilterField(columnIndex);
    if (tableIndex >= 5 && tableIndex <= 7)
        return catalogue::ContactFilterField(columnIndex);
    return QString();
}

QStringList TitleKeys(Layout layout)
{
    switch (layout) {
    case Layout::Joined:
        return {QStringLiteral("tCode"),      QStringLiteral("tCategory"),  QStringLiteral("tDescription"),
                QStringLiteral("tUnit"),      QStringLiteral("tShopPrice"), QStringLiteral("tShopDiscount"),
                QStringLiteral("tTotalShop"), QStringLiteral("tSalePrice"), QStringLiteral("tSaleDiscount"),
                QStringLiteral("tTotalSale")};
    case Layout::Items: return catalogue::ItemTitleKeys();
    case Layout::Contacts: return catalogue::ContactTitleKeys();
    case Layout::None: break;
    }
    return {};
}

QString TitleRow(Layout layout, const QStringList& titles)
{
    switch (layout) {
    case Layout::Joined: {
        QStringList cells;
        // Always ten cells. A title missing from titles becomes a blank cell of its column's
        // width, so the title row stays aligned with the data rows.
        for (int i = 0; i < 10; ++i)
            cells << joinedCell(titles.value(i), i);
        return cells.join(QLatin1Char(' '));
    }
    case Layout::Items: return catalogue::ItemTitleRow(titles);
    case Layout::Contacts: return catalogue::ContactTitleRow(titles);
    case Layout::None: break;
    }
    return QString();
}

QString ListRule(Layout layout)
{
    // The rule drawn above and below the list; the joined view's wider rows get the longer of the
    // two lengths.
    return QString(layout == Layout::Joined ? 265 : 197, QLatin1Char('-'));
}

namespace {

// The joined row in one text, as the item and contact rows are built.
void joinedRow(QString& line, const platform::DbRecordset& rs)
{
    // Fields follow ListSql's joined order. Fields 5 and 8 (the discounts) print as stored with
    // "%" added, fields 4, 6, 7 and 9 (prices and nets) through FormatAmount, and fields 0 to 3 as
    // text. For example, a discount of 10 shows as "10%" right-aligned in 15 characters.
    for (int i = 0; i < 10; ++i) {
        const platform::DbField f = rs.Fields(i);
        const QString text = i == 5 || i == 8 ? f.toString() + QLatin1Char('%')
                             : i >= 4         ? platform::FormatAmount(f.toDouble())
                                              : f.toString();
        // A single blank between cells, matching the blank joins of the title row.
        if (i > 0)
            line += QLatin1Char(' ');
        i < 4 ? platform::AppendLeft(line, text, kJoinedWidths[i])
              : platform::AppendRight(line, text, kJoinedWidths[i]);
    }
}

} // namespace

QString Row(Layout layout, const platform::DbRecordset& rs)
{
    switch (layout) {
    case Layout::Joined: {
        QString line;
        joinedRow(line, rs);
        return line;
    }
    case Layout::Items: return catalogue::ItemRow(rs);
    case Layout::Contacts: return catalogue::ContactRow(rs);
    case Layout::None: break;
    }
    return QString();
}

platform::RowMaker RowMaker(Layout layout, platform::DbRecordset& rs)
{
    switch (layout) {
    case Layout::Joined:
        // Captures rs by reference, so the recordset must outlive the maker. Each call fills line
        // with one row and moves rs on, then returns false from Eof onwards.
        return [&rs](QString& line) {
            if (rs.Eof())
                return false;
            // Clears the caller's buffer but keeps its storage, because joinedRow appends to it.
            line.resize(0);
            joinedRow(line, rs);
            rs.MoveNext();
            return true;
        };
    case Layout::Items: return catalogue::ItemRowMaker(rs);
    case Layout::Contacts: return catalogue::ContactRowMaker(rs);
    case Layout::None: break;
    }
    // An unknown layout gets a maker that reports the end at once.
    return [](QString&) { return false; };
}

QString RecordSql(const QString& code)
{
    // Column aliases name each side's price and discount (SH for the shopitems side, SL for
    // saleitems). CodeKey also finds a code stored with trailing blanks.
    return QStringLiteral("select inventory.code as Code, shopitems.category as Category, shopitems.`name` as "
                          "`Description`, shopitems.satuan as `Unit`, shopitems.price as PriceSH, shopitems.discount "
                          "as DiscountSH, saleitems.price as PriceSL, saleitems.discount as DiscountSL from ") +
           kJoin + QStringLiteral(" where ") + catalogue::CodeKey(QStringLiteral("inventory.code"), code);
}

bool CodeTaken(DbConnection& db, const QString& code)
{
    // A code held by any of the four tables counts as taken, so a new item never collides with a
    // leftover row in one of them.
    for (const char* t : {"inventory", "shopitems", "saleitems", "stock"})
        if (catalogue::CodeExists(db, QString::fromLatin1(t), code))
            return true;
    return false;
}

namespace {

// Projects the inventory item onto one side: shop takes priceShop and discountShop, otherwise the
// sale price and discount. Code, names and unit are shared by both sides.
catalogue::Item side(const InventoryItem& item, bool shop)
{
    catalogue::Item i;
    i.code = item.code;
    i.category = item.category;
    i.name = item.name;
    i.price = shop ? item.priceShop : item.priceSale;
    i.discount = shop ? item.discountShop : item.discountSale;
    i.unit = item.unit;
    return i;
}

// Inserts a row with a fresh ID from NewId, the code twice and 1, with no column list, so the
// column order must match the table's.
void selfLink(DbConnection& db, const QString& table, const QString& code)
{
    const qint64 id = platform::NewId(db, table, QStringLiteral("ID"));
    db.Execute(QStringLiteral("insert into `") + table + QStringLiteral("` values(") + QString::number(id) +
               QStringLiteral(", ") + Quote(code) + QStringLiteral(", ") + Quote(code) + QStringLiteral(", 1)"));
}

} // namespace

catalogue::Outcome AddItem(DbConnection& db, const InventoryItem& item)
{
    // The check and all six inserts happen inside one transaction, so a code taken by then returns
    // Taken before anything is committed.
    platform::DbTransaction tx(db);
    if (CodeTaken(db, item.code))
        return catalogue::Outcome::Taken;
    db.Execute(catalogue::InsertItemSql(QStringLiteral("ShopItems"), side(item, true)));
    db.Execute(catalogue::InsertItemSql(QStringLiteral("SaleItems"), side(item, false)));
    db.Execute(QStringLiteral("insert into `stock` values(") + Quote(item.code) + QStringLiteral(", ") +
               Quote(item.name) + QStringLiteral(", ") + Quote(item.unit) + QLatin1Char(')'));
    selfLink(db, QStringLiteral("stockshop"), item.code);
    selfLink(db, QStringLiteral("stocksale"), item.code);
    db.Execute(QStringLiteral("insert into `inventory` values(") + Quote(item.code) + QLatin1Char(')'));
    tx.commit();
    return catalogue::Outcome::Saved;
}

catalogue::Outcome EditItem(DbConnection& db, const InventoryItem& loaded, const InventoryItem& typed)
{
    // Written without the blanks around its code, names and unit.
    InventoryItem edited = typed;
    // The trimmed values are what the change lists compare and what gets written.
    for (QString* t : {&edited.code, &edited.category, &edited.name, &edited.unit})
        *t = t->trimmed();
    const QString oldCode = loaded.code;
    const QString newCode = Quote(edited.code);
    const QString old = Quote(oldCode);
    platform::DbTransaction tx(db);
    // A record deleted elsewhere reports Gone and is not recreated by the updates below.
    if (!catalogue::CodeExists(db, QStringLiteral("inventory"), oldCode))
        return catalogue::Outcome::Gone;
    // Compares with Bare(loaded): an edit that differs only by blanks around the fields writes
    // nothing and still reports Saved.
    if (catalogue::ItemChanges(catalogue::Bare(side(loaded, true)), side(edited, true)).isEmpty() &&
        catalogue::ItemChanges(catalogue::Bare(side(loaded, false)), side(edited, false)).isEmpty())
        return catalogue::Outcome::Saved;
    // A change of code onto another item's code would merge two items.
    if (edited.code.compare(oldCode.trimmed(), Qt::CaseInsensitive) != 0 && CodeTaken(db, edited.code))
        return catalogue::Outcome::Taken;
    // Here loaded is compared untrimmed: once a real change exists, fields that differ only by
    // blanks are written trimmed too. For example, loaded code "A1 " with a new price writes
    // code='A1' along with the price.
    for (const bool shop : {true, false}) {
        const QStringList changes = catalogue::ItemChanges(side(loaded, shop), side(edited, shop));
        if (!changes.isEmpty())
            db.Execute(catalogue::UpdateSql(shop ? QStringLiteral("ShopItems") : QStringLiteral("SaleItems"), changes,
                                            oldCode));
    }
    QStringList stock;
    // The stock row keeps code, name (as description) and unit in step with the item, and it is
    // located by the old code.
    if (edited.code != loaded.code)
        stock << QStringLiteral("code=") + newCode;
    if (edited.name != loaded.name)
        stock << QStringLiteral("description=") + Quote(edited.name);
    if (edited.unit != loaded.unit)
        stock << QStringLiteral("unit=") + Quote(edited.unit);
    if (!stock.isEmpty())
        db.Execute(catalogue::UpdateSql(QStringLiteral("stock"), stock, oldCode));
    // Both stock link tables carry the code in two columns, stock and code, and both are renamed.
    // They match the old code exactly, while the earlier updates matched it through UpdateSql.
    if (edited.code != loaded.code) {
        for (const char* t : {"stockshop", "stocksale"}) {
            const QString table = QLatin1Char('`') + QString::fromLatin1(t) + QLatin1Char('`');
            db.Execute(QStringLiteral("update ") + table + QStringLiteral(" set stock=") + newCode +
                       QStringLiteral(" where stock=") + old);
            db.Execute(QStringLiteral("update ") + table + QStringLiteral(" set code=") + newCode +
                       QStringLiteral(" where code=") + old);
        }
        db.Execute(QStringLiteral("update `inventory` set code=") + newCode + QStringLiteral(" where code=") + old);
    }
    tx.commit();
    return catalogue::Outcome::Saved;
}

void DeleteItem(DbConnection& db, const QString& code)
{
    // The stock link tables hold the code in their stock column. CodeKey catches codes stored with
    // trailing blanks in every table.
    const QString byCode = catalogue::CodeKey(QStringLiteral("code"), code);
    const QString stock = catalogue::CodeKey(QStringLiteral("stock"), code);
    platform::DbTransaction tx(db);
    db.Execute(QStringLiteral("delete from `stock` where ") + byCode);
    db.Execute(QStringLiteral("delete from `stockshop` where ") + stock);
    db.Execute(QStringLiteral("delete from `stocksale` where ") + stock);
    db.Execute(QStringLiteral("delete from `shopitems` where ") + byCode);
    db.Execute(QStringLiteral("delete from `saleitems` where ") + byCode);
    db.Execute(QStringLiteral("delete from `inventory` where ") + byCode);
    tx.commit();
}

void DeleteRecord(DbConnection& db, const QString& word, const QString& code)
{
    // Any other unknown word deletes nothing, because TableOf gives "" for it.
    if (LayoutOf(word) == Layout::Joined)
        DeleteItem(db, code);
    else if (!TableOf(word).isEmpty())
        db.Execute(catalogue::DeleteSql(TableOf(word), code));
}

bool RowShown(DbConnection& db, const QString& word, const QString& row)
{
    switch (LayoutOf(word)) {
    case Layout::Joined:
        // Checks the joined row against the unfiltered list query, keyed on inventory.code and
        // rebuilt by Row, so only an unchanged row matches.
        return catalogue::RowShown(db, ListSql(word, QString()), QStringLiteral("inventory.code"), row,
                                   [](const platform::DbRecordset& rs) { return Row(Layout::Joined, rs); });
    case Layout::Items:
    case Layout::Contacts: return catalogue::TableRowShown(db, TableOf(word), row);
    case Layout::None: break;
    }
    return false;
}

bool CodeHeld(DbConnection& db, const QString& word, const QString& code)
{
    // For the view, the item is held when its inventory row exists.
    const QString table = LayoutOf(word) == Layout::Joined ? QStringLiteral("inventory") : TableOf(word);
    return !table.isEmpty() && catalogue::CodeExists(db, table, code);
}

catalogue::Wrote WroteOf(const QString& word)
{
    // Any known word marks a catalogue change; only the joined view, which also deletes from stock
    // tables, marks a stock change.
    return {LayoutOf(word) != Layout::None, LayoutOf(word) == Layout::Joined};
}

int DeleteRows(DbConnection& db, const QString& word, const QStringList& rows, catalogue::Wrote& wrote)
{
    if (LayoutOf(word) == Layout::None)
        return 0;
    // Each row is checked and deleted inside catalogue::DeleteRows's single write; gone counts
    // rows passed over.
    const int gone = catalogue::DeleteRows(
        db, rows, [&](const QString& row) { return RowShown(db, word, row); },
        [&](const QString& code) { DeleteRecord(db, word, code); });
    // wrote is set only when at least one row was deleted. For example, 3 rows with 1 gone gives 1
    // < 3; if all 3 are gone, the caller's value stays as it was.
    if (gone < rows.size())
        wrote = WroteOf(word);
    return gone;
}

void ExportList(DbConnection& db, const QString& word, const QString& sql, const QStringList& titles,
                const QString& path)
{
    const Layout layout = LayoutOf(word);
    // Column numbers are 1-based: 5, 7, 8 and 10 are the shop and sale prices and nets, formatted
    // as amounts, and 6 and 9 are the two discounts, formatted as percents. Only the first ten
    // titles are used.
    if (layout == Layout::Joined)
        catalogue::ExportQuery(db, sql, titles.mid(0, 10), {5, 7, 8, 10}, {6, 9}, path);
    else
        catalogue::ExportList(db, sql, layout == Layout::Items, titles, path);
}

} // namespace inventory
