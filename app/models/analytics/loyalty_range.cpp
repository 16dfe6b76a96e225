/*
 * Maps the reporting ranges to their keys and day counts and reads a key back, with d30 wherever
 * nothing matches.
 */
#include "app/models/analytics/loyalty_range.h"

namespace merovin {

QString loyaltyRangeKey(LoyaltyRange range)
{
    switch (range) {
    case LoyaltyRange::d7:
        return QStringLiteral("7d");
    case LoyaltyRange::d30:
        return QStringLiteral("30d");
    case LoyaltyRange::d90:
        return QStringLiteral("90d");
    }
    return QStringLiteral("30d");
}

int loyaltyRangeDays(LoyaltyRange range)
{
    switch (range) {
    case LoyaltyRange::d7:
        return 7;
    case LoyaltyRange::d30:
        return 30;
    case LoyaltyRange::d90:
        return 90;
    }
    return 30;
}

LoyaltyRange loyaltyRangeFromKey(const std::optional<QString>& key)
{
    // Compares with what loyaltyRangeKey writes, so both directions agree: "90d" matches on the
    // third pass, while "14d" matches none.
    for (LoyaltyRange range : allLoyaltyRanges()) {
        if (key && *key == loyaltyRangeKey(range)) {
            return range;
        }
    }
    return LoyaltyRange::d30;
}

QList<LoyaltyRange> allLoyaltyRanges()
{
    // loyaltyRangeFromKey recognises just the ranges listed here.
    return {LoyaltyRange::d7, LoyaltyRange::d30, LoyaltyRange::d90};
}

} // namespace merovin
