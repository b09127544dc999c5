/*
 * Turns an amount typed into an input box into the percent the discount box holds, reading the
 * amount against the price box's figure. An answer that is refused is told to the operator and
 * leaves the discount box as it was.
 */
#include "catalogue/discount.h"

#include "catalogue/model/catalogue.h"
#include "core/app.h"
#include "core/mmain.h"
#include "data/owntext.h"
#include "platform/backend.h"
#include "platform/controls.h"

#include <optional>

namespace catalogue {

void AskNominalDiscount(const platform::TextBox& price, platform::TextBox& discount)
{
    const QString answer =
        app().backend().inputBox(QStringLiteral("Masukan nilai discount nominal:"), app().AppTitle, QString());
    if (price.Text().isEmpty())
        return;
    if (platform::ReadBoxFigure(answer, true).fault == platform::FigureFault::TooManyDigits) {
        mMain::MsgWarn(mMain::FigureFaultText(platform::FigureFault::TooManyDigits), mMain::MsgTitleWarn);
        return;
    }
    // No value means the answer is not a figure; an empty text writes and warns nothing, and a
    // percent above 100 never reaches the box.
    const std::optional<QString> percent = NominalDiscountText(answer, mMain::ParseAmount(price.Text()));
    if (!percent)
        mMain::MsgWarn(platform::OwnText("cNotAFigure", platform::NotAFigure), mMain::MsgTitleWarn);
    else if (!percent->isEmpty() && platform::Val(*percent) > 100)
        mMain::MsgWarn(DiscountTooBigMessage(), mMain::MsgTitleWarn);
    else if (!percent->isEmpty())
        discount.setText(*percent);
}

} // namespace catalogue
