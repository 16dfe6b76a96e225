#pragma once

#include "app/models/phone_delivery.h"

#include <QString>
#include <optional>

class QWidget;

namespace merovin {

class AppLocalizations;

// Shows the snack bar of a pass's phone delivery over the host's window, after any snack bar already
// showing: the done text (left out when held unless `sayDoneWhenHeld`) in bold over the notice's text.
void showPhoneDeliverySnackBar(QWidget* host, const AppLocalizations& texts,
                               const std::optional<PhoneDelivery>& delivery, const QString& doneText,
                               bool sayDoneWhenHeld = true);

} // namespace merovin
