#include "app/utils/analytics/device_time_zone.h"

#include <QTimeZone>

namespace merovin {

std::optional<QString> deviceTimeZoneName()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id)) {
        return std::nullopt;
    }
    return QString::fromUtf8(id);
}

} // namespace merovin
