#pragma once

#include "app/services/analytics/analytics_service.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// One load's outcome: the report, or none after a failure (written to the debug output under `what`).
QCoro::Task<std::optional<LoyaltyAnalytics>> loadLoyaltyReport(AnalyticsService service, LoyaltyRange range,
                                                               QString templateId, std::optional<QString> timeZone);
QCoro::Task<std::optional<TemplateAnalytics>> loadTemplateReport(AnalyticsService service, LoyaltyRange range,
                                                                 QStringList templateIds,
                                                                 std::optional<QString> timeZone);

} // namespace merovin
