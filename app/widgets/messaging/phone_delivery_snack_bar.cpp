/*
 * Maps the snack data built by phoneDeliverySnack onto a toast's options and queues that toast on
 * the host.
 */
#include "app/widgets/messaging/phone_delivery_snack_bar.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/widgets/messaging/phone_delivery_snack.h"

namespace merovin {

void showPhoneDeliverySnackBar(QWidget* host, const AppLocalizations& texts,
                               const std::optional<PhoneDelivery>& delivery, const QString& doneText,
                               bool sayDoneWhenHeld)
{
    const PhoneDeliverySnack snack = phoneDeliverySnack(texts, delivery, doneText, sayDoneWhenHeld);
    // Happens for a held notice without text when sayDoneWhenHeld is false; constFirst() below
    // needs at least one line.
    if (snack.lines.isEmpty()) {
        return;
    }
    MerovinToastOptions options;
    options.tone = snack.held ? MerovinToastTone::warning : MerovinToastTone::success;
    options.background = QColor::fromRgba(snack.held ? palette::kWarning : palette::kSuccess);
    options.durationMs = snack.durationMs;
    options.key = snack.objectName;
    options.queued = true;
    // A single line is the message and leaves the title unset; with "Pass sent" and a notice text,
    // "Pass sent" becomes the title and the notice text the message.
    QString message = snack.lines.constFirst();
    if (snack.lines.size() > 1) {
        options.title = snack.lines.constFirst();
        message = snack.lines.mid(1).join(QLatin1Char('\n'));
    }
    showMerovinToast(host, message, options);
}

} // namespace merovin
