/*
 * Turns a delivery's notice into widget-free snack data, with lines, duration and object name
 * chosen by the notice's held flag and text.
 */
#include "app/widgets/messaging/phone_delivery_snack.h"

namespace merovin {

PhoneDeliverySnack phoneDeliverySnack(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery,
                                      const QString& doneText, bool sayDoneWhenHeld)
{
    const PhoneDeliveryNotice notice = phoneDeliveryNotice(texts, delivery);
    PhoneDeliverySnack snack;
    snack.held = notice.held;
    // Held, with sayDoneWhenHeld false and no notice text, leaves lines empty, which
    // showPhoneDeliverySnackBar takes as nothing to show.
    if (!notice.held || sayDoneWhenHeld) {
        snack.lines.append(doneText);
    }
    if (notice.text) {
        snack.lines.append(*notice.text);
    }
    snack.durationMs = notice.held ? 6000 : 4000;
    snack.objectName = notice.held ? QStringLiteral("phone-delivery-held") : QStringLiteral("phone-delivery-done");
    return snack;
}

} // namespace merovin
