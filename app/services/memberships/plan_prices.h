#pragma once

#include "app/models/plan_connection.h"
#include "app/services/companies/stripe_service.h"

#include <QCoroTask>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace merovin {

// How the price operations reach the payment accounts; both act in the plan's account.
struct PlanPriceRequests {
    // The new price; none when the server refused it. Throws when the request fails.
    std::function<QCoro::Task<std::optional<StripePriceAnswer>>(QString companyId, QString mode, MembershipPlan plan)>
        create;
    // Whether the server archived the price. Never throws.
    std::function<QCoro::Task<bool>(QString companyId, QString mode, QString priceId)> archive;
};

// The requests of the payment-account service for prices of plans of `accountId`, through `api` (the app API
// client acting in that account).
PlanPriceRequests planPriceRequests(firestore::Firestore* db, std::optional<AuthedHttp> api, QString accountId);

// Brings the plan's prices in step with the selection (connection keys), connection by connection in order,
// each request awaited before the next. Connections sharing an account and mode are one: selected when any
// of them is, asked once. Selected without a price: a new price. Selected with one made for a plan that
// `madeFor` says no longer fits: a new price, then the old one archived. Unselected with a price: archived
// and dropped (kept when the archive is refused). A new plan passes itself as `madeFor`; a retry passes the
// plan of the attempt that made the prices, so they are not made again. The plan's single test and live ids
// follow: the first price of a mode, replaced or cleared with the very price they name.
QCoro::Task<PlanPriceRun> syncPlanPrices(MembershipPlan plan, MembershipPlan madeFor,
                                         std::vector<PlanConnection> connections, std::set<QString> selection,
                                         PlanPriceRequests requests);

// A fresh price for one connection that has one: recorded under the account the answer names (the row's when
// it names none), the old price dropped from any other account's entry and archived. Throws when no price
// is made ("Server did not return a priceId").
QCoro::Task<PlanPriceRun> recreateConnectionPrice(MembershipPlan plan, PlanConnection connection,
                                                  PlanPriceRequests requests);

} // namespace merovin
