#pragma once

#include "app/services/analytics/analytics_service.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

// What the analytics screens reach outside themselves, as plain functions.
struct AnalyticsScreenServices {
    // A new service for the signed-in user's REST client; none without one.
    std::function<std::optional<AnalyticsService>()> service;
    // The stored range key; may throw, which leaves the default.
    std::function<std::optional<QString>()> readRange;
    // Stores the range key; failures are the caller's to ignore.
    std::function<void(const QString&)> writeRange;
    // The local zone's name; none when unknown.
    std::function<std::optional<QString>()> timeZone;
    // Opens a page on the nearest navigator (the member lists).
    std::function<void(QWidget*)> push;
    // Opens a member's details.
    std::function<void(const QString& memberId)> openMember;
};

} // namespace merovin
