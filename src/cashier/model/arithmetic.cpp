/*
 * Turns field texts into numbers and back for the line and transaction arithmetic. Amounts go
 * through ParseAmount; quantities and percents go through ReadBoxFigure with a fraction allowed.
 * Results are written with FormatNumber or FormatAmount. ComputeTotals chains discount, tax and
 * change, and each step reads the text the previous one produced.
 */
#include "cashier/model/arithmetic.h"

#include "data/sqltext.h"

#include <algorithm>

namespace cashier {

using platform::FormatAmount;
using platform::FormatNumber;

double AmountOf(const QString& text)
{
    return platform::ParseAmount(text);
}

double QuantityOf(const QString& text)
{
    return platform::ReadBoxFigure(text, true).value;
}

QString QuantityFieldText(double value)
{
    QString text = FormatNumber(value);
    // The formatted text is tested with the same reader QuantityOf uses. A 0 is appended only when
    // that reader reports Ambiguous.
    if (platform::ReadBoxFigure(text, true).fault == platform::FigureFault::Ambiguous)
        text += QLatin1Char('0');
    return text;
}

// No percent is below zero: a pasted minus would add to a total a discount
// the journal never books.
double PercentOf(const QString& text)
{
    return std::max(0.0, QuantityOf(text));
}

QString PercentFieldText(const QString& stored)
{
    bool ok = false;
    const double percent = platform::ParseQuantity(stored, &ok);
    return ok ? QuantityFieldText(percent) : stored;
}

QString PercentText(const QString& fieldText)
{
    if (fieldText.trimmed().isEmpty())
        return QString();
    return platform::Num(PercentOf(fieldText));
}

QString DiscountAmountText(const QString& percent, const QString& price)
{
    return FormatNumber(platform::DiscountAmount(AmountOf(price), PercentOf(percent)));
}

QString NetPriceText(const QString& price, const QString& discountAmount)
{
    return FormatNumber(AmountOf(price) - AmountOf(discountAmount));
}

QString LineTotalText(const QString& quantity, const QString& netPrice)
{
    if (quantity.isEmpty())
        return QStringLiteral("0");
    return FormatNumber(QuantityOf(quantity) * AmountOf(netPrice));
}

std::optional<QString> NetFromTotalText(const QString& total, const QString& quantity, const QString& netPrice)
{
    if (total.isEmpty() || quantity.isEmpty())
        return QStringLiteral("0");
    const double q = QuantityOf(quantity);
    // A quantity reading as 0, whether typed or unreadable, cannot divide the total. An empty net
    // price then becomes 0; otherwise no value is returned.
    if (q == 0)
        return netPrice.isEmpty() ? std::optional<QString>(QStringLiteral("0")) : std::nullopt;
    return FormatNumber(AmountOf(total) / q);
}

Totals ComputeTotals(const TotalsInput& in)
{
    Totals t;
    const double cart = AmountOf(in.totalCart);
    // The discount is kept negative so the next step adds it. Cart 100000 at 10 percent gives
    // -10000 and 90000. Tax at 11 percent then gives 9900 and 99900 due.
    t.discountN = FormatAmount(-(cart * (PercentOf(in.discount) / 100)));
    t.totalDiscount = FormatAmount(cart + AmountOf(t.discountN));
    const double afterDiscount = AmountOf(t.totalDiscount);
    t.taxN = FormatAmount(afterDiscount * (PercentOf(in.tax) / 100));
    t.totalTax = FormatAmount(afterDiscount + AmountOf(t.taxN));
    const double due = AmountOf(t.totalTax);
    // An empty pay field shows the whole amount due as negative change.
    t.back = in.pay.isEmpty() ? FormatAmount(-due) : FormatAmount(AmountOf(in.pay) - due);
    return t;
}

} // namespace cashier
