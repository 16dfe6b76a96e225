#pragma once

#include "app/models/company.h"
#include "app/models/membership_plan.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One company's connected payment account in one mode.
struct PlanConnection {
    QString companyId;
    QString companyName;
    QString mode; // "test" or "live"
    QString connectedAccountId;

    // The company id, ":" and the mode.
    QString key() const { return companyId + QLatin1Char(':') + mode; }
    bool operator==(const PlanConnection&) const = default;
};

// The plan with its price references after a run, and the connections the run could not bring in step.
struct PlanPriceRun {
    MembershipPlan plan;
    // Selected connections that got no price (refused or failed): nothing new is referenced for them.
    std::vector<PlanConnection> leftOut;
    // Prices whose archive the server refused: an unselected one stays referenced.
    std::vector<PlanConnection> archiveRefused;
};

// The connections of the companies in their order (oldest first), test before live, each mode with a
// connected account.
std::vector<PlanConnection> planConnections(const std::vector<Company>& companies);

// The price referenced for the account in the mode, none when there is none.
std::optional<QString> priceReferenceOf(const PriceIdsByAccount& references, const QString& account,
                                        const QString& mode);

// The plan's price on the connection's account in its mode, none when it has none.
std::optional<QString> existingPriceOf(const MembershipPlan& plan, const PlanConnection& connection);

// Whether a price made for `before` no longer fits `after`: the amount, billing, duration or unit changed.
bool changedForPrices(const MembershipPlan& before, const MembershipPlan& after);

} // namespace merovin
