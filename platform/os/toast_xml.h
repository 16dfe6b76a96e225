#pragma once

#include "platform/os/notification_facility.h"

#include <QString>

namespace merovin {

// The Windows toast document of a request: the title and body lines and one button per action that
// brings the application to the foreground. Every text is escaped; it never fails.
QString toastXml(const NotificationRequest& request);

} // namespace merovin
