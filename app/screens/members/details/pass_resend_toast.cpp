/*
 * Folds a resend's delivery notice into one toast; a held notice without text of its own falls
 * back to texts.error() and returns before the success message is built.
 */
#include "app/screens/members/details/pass_resend_toast.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

PassResendToast passResendToast(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery)
{
    const PhoneDeliveryNotice notice = phoneDeliveryNotice(texts, delivery);
    if (notice.held) {
        return {notice.text.value_or(texts.error()), true};
    }
    QString message = texts.passResent();
    if (notice.text) {
        message += QLatin1Char('\n') + *notice.text;
    }
    return {message, false};
}

} // namespace merovin
