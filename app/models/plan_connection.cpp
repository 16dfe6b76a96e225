/*
 * Relates membership plans to the payment accounts of companies. planConnections flattens the
 * companies into one entry per connected account and mode, existingPriceOf looks up a plan's price
 * for such an entry, and changedForPrices tells whether an edit made that price outdated.
 */
#include "app/models/plan_connection.h"

#include "app/models/price_cents.h"

namespace merovin {

std::vector<PlanConnection> planConnections(const std::vector<Company>& companies)
{
    std::vector<PlanConnection> connections;
    for (const Company& company : companies) {
        for (const QString& mode : {kStripeTestMode, kStripeLiveMode}) {
            if (const std::optional<QString> account = company.connectedAccountId(mode)) {
                connections.push_back({company.id, company.name, mode, *account});
            }
        }
    }
    return connections;
}

std::optional<QString> priceReferenceOf(const PriceIdsByAccount& references, const QString& account,
                                        const QString& mode)
{
    const auto entry = references.find(account);
    if (entry == references.end()) {
        return std::nullopt;
    }
    // The account alone is not enough: a price stored for test mode is not returned for live mode.
    const auto id = entry->second.find(mode);
    return id == entry->second.end() ? std::nullopt : std::optional<QString>(id->second);
}

std::optional<QString> existingPriceOf(const MembershipPlan& plan, const PlanConnection& connection)
{
    if (!plan.stripePriceIds) {
        return std::nullopt;
    }
    return priceReferenceOf(*plan.stripePriceIds, connection.connectedAccountId, connection.mode);
}

bool changedForPrices(const MembershipPlan& before, const MembershipPlan& after)
{
    // Amounts are compared in cents, so a difference that rounds away, such as 9.99 against
    // 9.990000001, is no change.
    return centsOfPrice(before.price) != centsOfPrice(after.price) ||
           before.stripeBillingType != after.stripeBillingType || before.duration != after.duration ||
           before.durationUnit != after.durationUnit;
}

} // namespace merovin
