#pragma once

#include "platform/json/json_fwd.h"
#include "tools/sandbox/analytics/analytics_inputs.h"

#include <string>

namespace merovin::sandbox {

// The loyalty report of one template: each figure with its previous period, daily buckets, the weekday-by-
// hour grid, funnel, wallet, rewards, segments, member lists, the most loyal members and the locations.
Json loyaltyReport(const AnalyticsInputs& inputs, const std::string& rangeKey);

// The report of a set of templates that are not loyalty cards: check-ins, members, plans and expiries.
Json templateReport(const AnalyticsInputs& inputs, const std::string& rangeKey);

} // namespace merovin::sandbox
