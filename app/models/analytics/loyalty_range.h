#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// The reporting window of the analytics screens.
enum class LoyaltyRange { d7, d30, d90 };

// The preference both analytics screens keep the last chosen range's key under.
inline constexpr const char* kLoyaltyAnalyticsRangePreference = "loyaltyAnalytics.range";

// "7d", "30d", "90d": sent as `range` and stored in the preference.
QString loyaltyRangeKey(LoyaltyRange range);
int loyaltyRangeDays(LoyaltyRange range);
// The range whose key is `key`; d30 for none or a key that matches none.
LoyaltyRange loyaltyRangeFromKey(const std::optional<QString>& key);
// d7, d30, d90.
QList<LoyaltyRange> allLoyaltyRanges();

} // namespace merovin
