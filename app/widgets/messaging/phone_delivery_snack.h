#pragma once

#include "app/models/phone_delivery.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

class AppLocalizations;

// What the snack bar of a pass's phone delivery shows: one plain line or a bold line over a second one,
// amber for 6 s when the pass was held back, else green for 4 s.
struct PhoneDeliverySnack {
    QStringList lines;
    bool held = false;
    int durationMs = 0;
    QString objectName;

    bool operator==(const PhoneDeliverySnack&) const = default;
};

// `doneText` says what the caller did ("Pass sent"); it is left out for a held delivery unless
// `sayDoneWhenHeld`.
PhoneDeliverySnack phoneDeliverySnack(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery,
                                      const QString& doneText, bool sayDoneWhenHeld = true);

} // namespace merovin
