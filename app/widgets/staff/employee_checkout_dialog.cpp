/*
 * Asks a yes/no question in a sheet and hands the answer back as a coroutine result. `ask` gives
 * the sheet a builder that creates the dialog, then waits; each button closes the sheet with its
 * own flag, and that flag is what the waiting caller receives. The texts are looked up once in the
 * constructor, so later rebuilds of the form read the stored strings.
 */
#include "app/widgets/staff/employee_checkout_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/check_texts.h"
#include "app/l10n/texts/common_texts.h"

namespace merovin {

EmployeeCheckoutDialog::EmployeeCheckoutDialog(const AppLocalizations* texts, QWidget* parent)
    : SheetBase(parent), title_(texts::confirmCheckOut(*texts)), message_(texts::checkOutConfirmationMessage(*texts)),
      confirm_(texts::checkOut(*texts)), cancel_(texts::cancel(*texts))
{
    // Comes after the initialiser list because the form is built from the four strings set there.
    refreshNow();
}

void EmployeeCheckoutDialog::refresh()
{
    SheetFormView view;
    view.title = title_;
    view.icon = MerovinIcon::rounded(QStringLiteral("logout"));
    view.rows = {row(QStringLiteral("message"), message_, [this] {
        return new MerovinText(message_, merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 0);
    })};
    QWidget* no = row(QStringLiteral("cancel"), cancel_, [this] {
        auto* button = MerovinButton::secondary(cancel_, [this] { closeMerovinSheetWith(this, false); });
        button->setObjectName(QStringLiteral("staff-checkout-cancel"));
        return button;
    });
    QWidget* yes = row(QStringLiteral("confirm"), confirm_, [this] {
        auto* button = new MerovinButton(confirm_, [this] { closeMerovinSheetWith(this, true); });
        button->setObjectName(QStringLiteral("staff-checkout-confirm"));
        return button;
    });
    view.actions = {no, yes};
    showForm(view);
}

QCoro::Task<bool> EmployeeCheckoutDialog::ask(QWidget* over, const AppLocalizations* texts)
{
    // The builder holds only the raw `texts` pointer, so the localizations must still exist when
    // the sheet calls it.
    const MerovinSheetBuilder builder = [texts]() -> QWidget* { return new EmployeeCheckoutDialog(texts); };
    MerovinSheetOptions options;
    // Leaves the answer to the buttons: the area around the sheet does not dismiss it.
    options.barrierDismissible = false;
    const bool confirmed = co_await merovinSheetFlag(showMerovinSheet<bool>(over, builder, options));
    co_return confirmed;
}

} // namespace merovin
