#pragma once

#include <QLoggingCategory>

// The log categories of the OS facilities.
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)
Q_DECLARE_LOGGING_CATEGORY(lcTray)
