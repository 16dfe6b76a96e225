#pragma once

#include "app/providers/analytics_report_holder.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

// What the analytics screens reach outside themselves, as plain functions.
struct AnalyticsScreenServices {
    // Where the report holders the screens make load from.
    AnalyticsReportSource reports;
    // The stored range key; may throw, which leaves the default.
    std::function<std::optional<QString>()> readRange;
    // Stores the range key; failures are the caller's to ignore.
    std::function<void(const QString&)> writeRange;
    // Opens a page on the nearest navigator (the member lists).
    std::function<void(QWidget*)> push;
    // Opens a member's details.
    std::function<void(const QString& memberId)> openMember;
};

} // namespace merovin
