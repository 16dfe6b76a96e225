#include "platform/os/os_log.h"

Q_LOGGING_CATEGORY(lcNotifications, "merovin.notifications")
Q_LOGGING_CATEGORY(lcTray, "merovin.tray")
