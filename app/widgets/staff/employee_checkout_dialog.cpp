#include "app/widgets/staff/employee_checkout_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/check_texts.h"
#include "app/l10n/texts/common_texts.h"

#include <QVBoxLayout>

namespace merovin {

QCoro::Task<bool> EmployeeCheckoutDialog::ask(QWidget* over, const AppLocalizations* texts)
{
    auto* message = new MerovinText(texts::checkOutConfirmationMessage(*texts), merovinFont(MerovinFontRole::body),
                                    palette::color(palette::kLight), 0);
    const QString confirm = texts::checkOut(*texts);
    const QString cancel = texts::cancel(*texts);
    const QString title = texts::confirmCheckOut(*texts);
    const MerovinSheetBuilder builder = [message, confirm, cancel, title]() -> QWidget* {
        auto* holder = new QWidget;
        MerovinFormSheetData data;
        data.title = title;
        data.icon = MerovinIcon::rounded(QStringLiteral("logout"));
        data.body = message;
        auto* no = MerovinButton::secondary(cancel, {});
        auto* yes = new MerovinButton(confirm, {});
        no->setObjectName(QStringLiteral("staff-checkout-cancel"));
        yes->setObjectName(QStringLiteral("staff-checkout-confirm"));
        data.actions = {no, yes};
        auto* sheet = new MerovinFormSheet(data, holder);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(QMargins());
        layout->addWidget(sheet);
        no->setOnPressed([holder] { closeMerovinSheetWith(holder, false); });
        yes->setOnPressed([holder] { closeMerovinSheetWith(holder, true); });
        return holder;
    };
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    const bool confirmed = co_await merovinSheetFlag(showMerovinSheet<bool>(over, builder, options));
    co_return confirmed;
}

} // namespace merovin
