/*
 * Hands questions about companies, payment modes and plan prices to the services that answer them,
 * adding the document store and the session on the way. The two price calls first build a request
 * set for the given account and then pass it on with the plan data. The object keeps only the
 * store pointer and a shared hold on the clients, so its calls need no particular order.
 */
#include "app/providers/membership_plan_pricing.h"

#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/companies/company_service.h"
#include "app/services/companies/stripe_service.h"
#include "app/services/memberships/plan_prices.h"

namespace merovin {

namespace {

PlanPriceRequests requestsIn(firestore::Firestore* db, const std::shared_ptr<CloudClients>& clients,
                             const QString& accountId)
{
    // Stays empty without clients or without a signed-in user. The request set is built all the
    // same, so a signed-out call is not stopped here.
    std::optional<AuthedHttp> api;
    if (clients && clients->currentUser()) {
        api = clients->userApi(accountId);
    }
    return planPriceRequests(db, std::move(api), accountId);
}

} // namespace

MembershipPlanPricing::MembershipPlanPricing(firestore::Firestore* db, std::shared_ptr<CloudClients> clients)
    : db_(db), clients_(std::move(clients))
{
}

MembershipPlanPricing::~MembershipPlanPricing() = default;

QCoro::Task<std::vector<Company>> MembershipPlanPricing::companies() const
{
    return CompanyService::getCompanies(db_, signedInUserId(clients_.get()));
}

QCoro::Task<bool> MembershipPlanPricing::isModeConnected(QString userId, QString mode) const
{
    const auto stripe = std::make_shared<StripeService>(db_, std::nullopt);
    // The person's own record decides, not a company's.
    auto asking = [](std::shared_ptr<StripeService> service, QString user, QString mode) -> QCoro::Task<bool> {
        // The service is a parameter, so this coroutine's frame holds it until the check is done.
        // A captured pointer would go with the lambda, which ends as soon as the outer function
        // returns.
        QCoro::Task<bool> check = service->isModeConnected(std::move(user), std::move(mode), std::nullopt);
        const bool connected = co_await std::move(check);
        co_return connected;
    };
    return asking(stripe, std::move(userId), std::move(mode));
}

QCoro::Task<PlanPriceRun> MembershipPlanPricing::syncPrices(MembershipPlan plan, MembershipPlan madeFor,
                                                            std::vector<PlanConnection> connections,
                                                            std::set<QString> selection, QString accountId) const
{
    // The request set is built during the call itself, so it reflects who is signed in now, not
    // when the task is awaited.
    return syncPlanPrices(std::move(plan), std::move(madeFor), std::move(connections), std::move(selection),
                          requestsIn(db_, clients_, accountId));
}

QCoro::Task<PlanPriceRun> MembershipPlanPricing::recreatePrice(MembershipPlan plan, PlanConnection connection,
                                                               QString accountId) const
{
    return recreateConnectionPrice(std::move(plan), std::move(connection), requestsIn(db_, clients_, accountId));
}

} // namespace merovin
