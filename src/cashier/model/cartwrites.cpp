#include "cashier/model/cartwrites.h"

#include "core/model/shopsession.h"
#include "data/owntext.h"
#include "data/sqltext.h"

namespace cashier {

QString CartChangedText()
{
    return platform::OwnText("cCartChanged",
                             QStringLiteral("Keranjang telah diubah di komputer lain: tidak ada yang diubah, dan "
                                            "keranjang kini tampil seperti adanya."));
}

namespace {

// A cart write through the session's door: the cart's news is told when it
// wrote and when it found the cart changed.
WriteKind cartWrite(unsigned refused = NewsCart)
{
    return WriteKind{NewsCart, QString(), refused};
}

} // namespace

std::optional<qint64> AddCartLine(ShopSession& s, const QString& action, const LineEntry& line,
                                  const QList<CartLine>& shown)
{
    return s.write(cartWrite(), [&](platform::DbConnection& db) { return AddCartLine(db, action, line, shown); });
}

ScanOutcome ScanIntoCart(ShopSession& s, const QString& action, const QString& charge, const QString& code,
                         const QList<CartLine>& shown)
{
    return s.write(cartWrite(NewsNone), [&](platform::DbConnection& db) {
        const ScanOutcome outcome = ScanIntoCart(db, action, charge, code, shown);
        if (outcome != ScanOutcome::NotInCatalogue)
            s.tell(NewsCart);
        return outcome;
    });
}

bool TickLine(ShopSession& s, const QString& action, const CartLine& shown, bool ticked)
{
    return s.write(cartWrite(), [&](platform::DbConnection& db) { return TickLine(db, action, shown, ticked); });
}

bool TickCharge(ShopSession& s, const QString& action, const QString& charge, const QList<CartLine>& shown, int ticked)
{
    return s.write(cartWrite(),
                   [&](platform::DbConnection& db) { return TickCharge(db, action, charge, shown, ticked); });
}

bool DeleteCartLine(ShopSession& s, const QString& action, const CartLine& shown)
{
    return s.write(cartWrite(), [&](platform::DbConnection& db) { return DeleteCartLine(db, action, shown); });
}

bool ClearTickedLines(ShopSession& s, const QString& action, const QString& charge, const QList<CartLine>& shownTicked)
{
    return s.write(cartWrite(),
                   [&](platform::DbConnection& db) { return ClearTickedLines(db, action, charge, shownTicked); });
}

std::optional<int> SplitCartLine(ShopSession& s, const QString& action, const CartLine& shown)
{
    return s.write(cartWrite(), [&](platform::DbConnection& db) { return SplitCartLine(db, action, shown); });
}

EditOutcome EditCartLine(ShopSession& s, const QString& action, const CartLine& shown, const LineEdit& edit)
{
    return s.write(cartWrite(), [&](platform::DbConnection& db) {
        const EditOutcome outcome = EditCartLine(db, action, shown, edit);
        // The new price is the catalogue's too.
        if (outcome == EditOutcome::PriceChanged)
            s.tell(NewsCatalogue);
        return outcome;
    });
}

bool MoveCharge(ShopSession& s, const QString& action, const QString& from, const QString& to,
                const QList<CartLine>& shown)
{
    // A name that is none writes nothing, and nothing changed elsewhere.
    if (CheckMoveName(from, to) != MoveName::Fit)
        return false;
    // The till that showed the charge follows it to its new name before the
    // windows hear of the move: the door tells once the body is done.
    return s.write(cartWrite(), [&](platform::DbConnection& db) {
        const bool moved = MoveCharge(db, action, from, to, shown);
        if (moved && s.till().action() == action && s.till().charge() == from)
            s.till().chooseCharge(to.trimmed());
        return moved;
    });
}

bool HoldWarehouse(ShopSession& s, const QString& action, const QString& charge, const QString& warehouse)
{
    return s.write(cartWrite(NewsNone),
                   [&](platform::DbConnection& db) { return HoldWarehouse(db, action, charge, warehouse); });
}

SaveResult SaveTransaction(ShopSession& s, const SaveHeader& h)
{
    // The same cart paid again (its lines as shown) is the same entry: while
    // the first answer is lost it is not booked a second time. A save that
    // names no lines shown books whatever is ticked: no entry of its own.
    QStringList shown;
    if (h.shown)
        for (const CartLine& l : *h.shown)
            shown << QString::number(l.id) << l.code << platform::Num(l.quantity) << platform::Num(l.total);
    const QString entry =
        h.shown ? QStringList{QStringLiteral("sale"), h.action, h.charge, shown.join(QLatin1Char(','))}.join(
                      QLatin1Char('|'))
                : QString();
    // The lines shown are compared inside: once booked they are gone.
    const WriteKind kind{NewsCart, entry, NewsCart, false};
    return s.write(kind, [&](platform::DbConnection& db) {
        SaveResult result = SaveTransaction(db, h);
        if (result.saved)
            s.tell(NewsJournal | NewsStock);
        return result;
    });
}

} // namespace cashier
