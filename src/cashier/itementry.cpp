/*
 * Drives one item row over the fields given in ItemFields. A code change looks the item up, fills
 * name, price and discount, and derives the discount amount, net price and total. A key released
 * in the net price or total works back to the price with both discounts cleared. AddLine checks in
 * a fixed order: code, name, quantity and percent, amounts, signs, discount size, then fit. It
 * then builds a LineEntry and calls AddCartLine against the shown lines. The action and its list
 * word come through callbacks called at each use, so the row follows the till's current action.
 */
#include "cashier/itementry.h"

#include "cashier/model/arithmetic.h"
#include "cashier/model/cart.h"
#include "cashier/model/cartwrites.h"
#include "cashier/model/journal.h"
#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/mmain.h"
#include "data/owntext.h"
#include "platform/controls.h"
#include "platform/keys.h"

#include <QApplication>

namespace cashier {

using namespace platform;
using namespace mMain;

bool NoNegativePrice(std::initializer_list<TextBox*> amounts)
{
    // Amounts are checked in the order given. The first below 0 gets the message and the focus,
    // and the rest are not examined.
    for (TextBox* amount : amounts)
        if (AmountOf(amount->Text()) < 0) {
            MsgWarn(platform::OwnText("cPriceNegative", QStringLiteral("Harga tidak boleh negatif")), MsgTitleWarn);
            amount->setFocus();
            return false;
        }
    return true;
}

ItemEntry::ItemEntry(const ItemFields& fields, std::function<QString()> action, std::function<QString()> actionText)
    : f(fields), m_action(std::move(action)), m_actionText(std::move(actionText))
{
    // A pasted figure the keys would change is refused in the words the line
    // is refused in.
    for (TextBox* amount : {f.ciPrice, f.ciDiscountN, f.ciSubtotal, f.ciTotal})
        amount->FigureMessage = QStringLiteral("Harga belum diisi");
    f.ciQuantity->FigureMessage = QStringLiteral("Jumlah belum diisi");
    f.ciQuantity->FigureDecimals = true;
    f.ciDiscount->FigureDecimals = true;
}

void ItemEntry::ciCode_Change()
{
    const QString code = f.ciCode->Text();
    // A blank or all-space code hides the suggestions and resets every field to an empty line.
    if (code.trimmed().isEmpty()) {
        f.ciItems->hide();
        ClearCI();
        return;
    }
    const QString action = m_action();
    // An unknown code clears the fields but still fills the suggestions, so a prefix can lead the
    // operator to a code.
    const std::optional<ItemRecord> item = FindItem(app().DbConn(), action, code);
    if (!item) {
        ClearCI();
    } else {
        f.ciCategory->setText(item->category);
        f.ciName->setText(item->name);
        f.ciPrice->setText(FormatNumber(item->price));
        f.ciDiscount->setText(QuantityFieldText(item->discount));
        f.ciSatuan->setCaption(item->satuan);
        // The discount amount comes from the percent box as just written, then the net price from
        // it. Price 10000 at 10 percent gives a discount of 1000 and a net price of 9000.
        f.ciDiscountN->setText(DiscountAmountText(f.ciDiscount->Text(), f.ciPrice->Text()));
        f.ciSubtotal->setText(NetPriceText(f.ciPrice->Text(), f.ciDiscountN->Text()));
        // Only for the Shop action is the quantity prefilled, from the last purchase of this code
        // under the action's list word, or 1 when there is none. Other actions keep the quantity
        // as it was.
        if (action == QLatin1String("Shop")) {
            const std::optional<double> q = LastPurchaseQuantity(app().DbConn(), m_actionText(), code);
            f.ciQuantity->setText(q ? QuantityFieldText(*q) : QStringLiteral("1"));
        }
    }
    ciQuantity_Change();
    FillCiItems();
    const int n = f.ciItems->ListCount();
    // The list shows for two or more suggestions, or for a single one whose first 8 characters,
    // trimmed, differ from the typed code. A sole exact match stays hidden.
    f.ciItems->setVisible(n >= 2 || (n == 1 && f.ciItems->List(0).left(8).trimmed() != f.ciCode->Text()));
    if (f.ciItems->isVisible())
        f.ciItems->raise();
}

void ItemEntry::ClearCI()
{
    f.ciCategory->setText(QString());
    f.ciName->setText(QString());
    f.ciPrice->setText(QStringLiteral("0"));
    f.ciDiscount->setText(QStringLiteral("0"));
    f.ciSatuan->setCaption(QString());
    f.ciDiscountN->setText(QStringLiteral("0"));
    f.ciSubtotal->setText(QStringLiteral("0"));
    f.ciQuantity->setText(QStringLiteral("1"));
    f.ciTotal->setText(QStringLiteral("0"));
}

void ItemEntry::FillCiItems()
{
    const QString code = f.ciCode->Text();
    if (code.isEmpty())
        return;
    // A missing source clears the list instead of leaving the previous code's suggestions.
    if (auto rows = ItemSuggestionSource(app().DbConn(), m_action(), code))
        f.ciItems->setSource(std::move(rows));
    else
        f.ciItems->Clear();
}

void ItemEntry::ciItemsSelected()
{
    const int i = f.ciItems->ListIndex();
    if (i < 0)
        return;
    // The code is taken from the row's first 8 characters, trimmed, and the focus moves on to the
    // quantity.
    f.ciCode->setText(f.ciItems->List(i).left(8).trimmed());
    f.ciItems->hide();
    f.ciQuantity->setFocus();
}

void ItemEntry::ciPrice_Change()
{
    FormatNumberBox(f.ciPrice);
    // A price change reruns the discount chain, so the discount amount, net price and total all
    // follow it.
    ciDiscount_Change();
}

void ItemEntry::ciDiscount_Change()
{
    f.ciDiscountN->setText(DiscountAmountText(f.ciDiscount->Text(), f.ciPrice->Text()));
    f.ciSubtotal->setText(NetPriceText(f.ciPrice->Text(), f.ciDiscountN->Text()));
    ciQuantity_Change();
}

void ItemEntry::ciDiscountN_Change()
{
    FormatNumberBox(f.ciDiscountN);
    // An emptied discount amount counts as 0, so the net price falls back to the full price.
    if (f.ciDiscountN->Text().isEmpty())
        f.ciDiscountN->setText(QStringLiteral("0"));
    f.ciSubtotal->setText(NetPriceText(f.ciPrice->Text(), f.ciDiscountN->Text()));
    ciQuantity_Change();
}

void ItemEntry::ciQuantity_Change()
{
    if (f.ciSubtotal->Text().isEmpty())
        f.ciSubtotal->setText(QStringLiteral("0"));
    f.ciTotal->setText(LineTotalText(f.ciQuantity->Text(), f.ciSubtotal->Text()));
}

// The field being typed in keeps what was typed: the percent and the
// discount amount going to 0 recompute the net price from the old price
// first, and that must not replace the digits typed so far.
void ItemEntry::ciSubtotal_KeyUp()
{
    const QString typed = f.ciSubtotal->Text().isEmpty() ? QStringLiteral("0") : f.ciSubtotal->Text();
    f.ciDiscount->setText(QStringLiteral("0"));
    f.ciDiscountN->setText(QStringLiteral("0"));
    f.ciSubtotal->setText(typed);
    // With both discounts at 0, the price becomes the net price minus 0. Typing 7500 sets the
    // price to 7500 and, at quantity 2, the total to 15000.
    f.ciPrice->setText(NetPriceText(f.ciSubtotal->Text(), f.ciDiscountN->Text()));
    ciQuantity_Change();
}

void ItemEntry::ciTotal_KeyUp()
{
    const QString typed = f.ciTotal->Text();
    // The net price is derived from the total and quantity as typed, before the discounts are
    // cleared. When the quantity reads as 0 the net price stays, and the price is set equal to it.
    // A non-empty typed total is written back so the box ends showing what was typed.
    const auto net = NetFromTotalText(typed, f.ciQuantity->Text(), f.ciSubtotal->Text());
    f.ciDiscount->setText(QStringLiteral("0"));
    f.ciDiscountN->setText(QStringLiteral("0"));
    if (net)
        f.ciSubtotal->setText(*net);
    f.ciPrice->setText(NetPriceText(f.ciSubtotal->Text(), f.ciDiscountN->Text()));
    if (!typed.isEmpty())
        f.ciTotal->setText(typed);
}

void ItemEntry::ciCode_KeyDown(int& KeyCode, const std::function<void()>& browse)
{
    if (KeyCode == vbKeyReturn) {
        f.ciItems->hide();
        f.ciQuantity->setFocus();
    } else if (KeyCode == vbKeyDown) {
        if (f.ciItems->isVisible()) {
            f.ciItems->setFocus();
            // Down with nothing selected selects the first suggestion, so Enter in the list has a
            // row to take.
            if (f.ciItems->ListIndex() < 0)
                f.ciItems->setListIndex(0);
        }
    } else if (KeyCode == vbKeyF12) {
        browse();
    }
}

void ItemEntry::ciItems_KeyDown(int& KeyCode)
{
    if (KeyCode == vbKeyReturn)
        ciItemsSelected();
}

bool ItemEntry::CloseSuggestions()
{
    const QWidget* focus = QApplication::focusWidget();
    // Escape is claimed only when the list is open and the focus is in the code or the list.
    // Otherwise false leaves it to the caller.
    if (!f.ciItems->isVisible() || (focus != f.ciItems && focus != f.ciCode))
        return false;
    f.ciItems->hide();
    f.ciCode->setFocus();
    return true;
}

bool ItemEntry::AddLine(const QString& charge, bool discountPercent, const QList<CartLine>& shown)
{
    const QString code = f.ciCode->Text();
    if (code.isEmpty()) {
        MsgWarn(QStringLiteral("Kode belum diisi"), MsgTitleWarn);
        f.ciCode->setFocus();
        return false;
    }
    if (f.ciName->Text().isEmpty()) {
        MsgWarn(catalogue::UnknownItemMessage(code), MsgTitleWarn);
        f.ciCode->setFocus();
        return false;
    }
    // The quantity and percent are read as their totals counted them while
    // typing; a text that is no figure or could mean two is refused in
    // words. "00" is a quantity the operator typed on purpose.
    if (!FiguresRead({f.ciQuantity, f.ciDiscount}))
        return false;
    const double quantity = QuantityOf(f.ciQuantity->Text());
    // Only a literal "0" or a blank is refused here as missing. A negative quantity is refused
    // further down, after the amounts have parsed.
    if (f.ciQuantity->Text() == QLatin1String("0") || f.ciQuantity->Text().trimmed().isEmpty()) {
        MsgWarn(QStringLiteral("Jumlah belum diisi"), MsgTitleWarn);
        f.ciQuantity->setFocus();
        return false;
    }
    if (!FiguresRead({f.ciPrice, f.ciDiscountN, f.ciSubtotal, f.ciTotal}))
        return false;
    // The price takes any key: a text that is no amount is refused rather
    // than stored as a price of 0.
    for (TextBox* amount : {f.ciPrice, f.ciSubtotal, f.ciTotal}) {
        bool read = false;
        ParseAmount(amount->Text(), &read);
        if (!read) {
            MsgWarn(QStringLiteral("Harga belum diisi"), MsgTitleWarn);
            amount->setFocus();
            return false;
        }
    }
    // A negative quantity is caught only after every amount has parsed, so an unreadable price is
    // reported first.
    if (quantity < 0) {
        MsgWarn(platform::OwnText("cQuantityNegative", QStringLiteral("Jumlah tidak boleh negatif")), MsgTitleWarn);
        f.ciQuantity->setFocus();
        return false;
    }
    if (!NoNegativePrice({f.ciPrice, f.ciSubtotal, f.ciTotal}))
        return false;
    // A discount beyond the price would book a negative net price.
    if ((discountPercent && PercentOf(f.ciDiscount->Text()) > 100) ||
        AmountOf(f.ciDiscountN->Text()) > AmountOf(f.ciPrice->Text())) {
        // The percent limit applies only when the discount column holds a percent. An amount above
        // the price is refused in both modes, for example price 5000 with a discount of 6000.
        MsgWarn(catalogue::DiscountTooBigMessage(), MsgTitleWarn);
        (discountPercent ? f.ciDiscount : f.ciDiscountN)->setFocus();
        return false;
    }
    if (!FiguresFit({f.ciPrice, f.ciDiscountN, f.ciSubtotal, f.ciQuantity, f.ciTotal}))
        return false;
    LineEntry e;
    e.charge = charge;
    e.code = code;
    e.category = f.ciCategory->Text();
    e.name = f.ciName->Text();
    e.price = AmountOf(f.ciPrice->Text());
    e.discount = discountPercent ? PercentOf(f.ciDiscount->Text()) : AmountOf(f.ciDiscountN->Text());
    e.subtotal = AmountOf(f.ciSubtotal->Text());
    e.quantity = quantity;
    e.satuan = f.ciSatuan->Caption();
    e.total = AmountOf(f.ciTotal->Text());
    ShopSession* session = app().Session();
    if (!session)
        return false;
    // On refusal the fields keep the line and false comes back.
    if (!AddCartLine(*session, m_action(), e, shown)) {
        MsgWarn(CartChangedText(), MsgTitleWarn);
        return false;
    }
    f.ciCode->setText(QString());
    f.ciQuantity->setText(QStringLiteral("1"));
    f.ciCode->setFocus();
    return true;
}

} // namespace cashier
