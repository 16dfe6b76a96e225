#pragma once

#include <QCoroTask>
#include <QString>

namespace merovin {

// The install id of this desk: a version-4 UUID kept in the preferences under "merovin_device_id" and
// cached for the process. Calls made while the first one creates the id share that creation.
class DeviceIdService {
public:
    static inline const QString kPreferenceKey = QStringLiteral("merovin_device_id");

    // Fails with the preferences store's error; nothing is cached then.
    static QCoro::Task<QString> getDeviceId();

    static void resetForTesting();
};

} // namespace merovin
