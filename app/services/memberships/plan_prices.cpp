/*
 * Creates and archives Stripe prices for a plan's connections and returns the plan with its price
 * ids adjusted. The network calls come in as two functions, which planPriceRequests binds to a
 * StripeService. The two coroutines edit a copy of the per-account references and put it back into
 * the plan at the end. Nothing is stored here: the caller receives the plan together with the
 * connections whose step did not succeed, and has to save it.
 */
#include "app/services/memberships/plan_prices.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

namespace {

using Ids = std::optional<QString>;

// Answers a reference, so an assignment to the result changes the caller's own variable. Every
// mode other than kStripeTestMode counts as live.
Ids& modeId(const QString& mode, Ids& test, Ids& live)
{
    return mode == kStripeTestMode ? test : live;
}

void dropMode(PriceIdsByAccount& references, const QString& account, const QString& mode)
{
    const auto it = references.find(account);
    if (it == references.end()) {
        return;
    }
    it->second.erase(mode);
    // An account that has lost its last mode goes too, so no empty entry is left: {A: {test: p1}}
    // without test becomes {}.
    if (it->second.empty()) {
        references.erase(it);
    }
}

// The connections of one account and mode, in order of their first appearance.
struct SharedAccount {
    QString account;
    QString mode;
    std::vector<PlanConnection> connections;
};

// Connections A/test, B/test, A/test give two groups: A/test with two connections, then B/test
// with one. A group is created with its first connection, so it is never empty, and syncPlanPrices
// relies on that when it takes the front one.
std::vector<SharedAccount> sharedAccounts(const std::vector<PlanConnection>& connections)
{
    std::vector<SharedAccount> shared;
    for (const PlanConnection& connection : connections) {
        bool found = false;
        for (SharedAccount& group : shared) {
            if (group.account == connection.connectedAccountId && group.mode == connection.mode) {
                group.connections.push_back(connection);
                found = true;
            }
        }
        if (!found) {
            shared.push_back({connection.connectedAccountId, connection.mode, {connection}});
        }
    }
    return shared;
}

} // namespace

PlanPriceRequests planPriceRequests(firestore::Firestore* db, std::optional<AuthedHttp> api, QString accountId)
{
    // Kept by both functions: the service outlives every request made through them.
    auto stripe = std::make_shared<StripeService>(db, std::move(api));
    PlanPriceRequests requests;
    requests.create = [stripe, accountId](QString companyId, QString mode, MembershipPlan plan) {
        return stripe->createStripePrice(std::move(companyId), std::move(mode), std::move(plan), accountId);
    };
    requests.archive = [stripe, accountId](QString companyId, QString mode, QString priceId) {
        return stripe->archiveStripePrice(std::move(companyId), std::move(mode), std::move(priceId), accountId);
    };
    return requests;
}

QCoro::Task<PlanPriceRun> syncPlanPrices(MembershipPlan plan, MembershipPlan madeFor,
                                         std::vector<PlanConnection> connections, std::set<QString> selection,
                                         PlanPriceRequests requests)
{
    PriceIdsByAccount references = plan.stripePriceIds.value_or(PriceIdsByAccount{});
    Ids test = plan.stripeTestPriceId;
    Ids live = plan.stripeLivePriceId;
    // `test` and `live` change while the groups are worked through. The checks for a replaced or
    // archived id compare with these starting values instead, so an id set by an earlier group is
    // not mistaken for the plan's old one.
    const Ids testBefore = test;
    const Ids liveBefore = live;
    const bool changed = changedForPrices(madeFor, plan);
    PlanPriceRun run;
    for (const SharedAccount& group : sharedAccounts(connections)) {
        std::optional<PlanConnection> chosen;
        for (const PlanConnection& connection : group.connections) {
            if (!chosen && selection.contains(connection.key())) {
                chosen = connection;
            }
        }
        // The first selected connection speaks for the group, or the first of all when none is
        // selected. It supplies the company id for the requests and is the one reported on
        // failure.
        const PlanConnection& asked = chosen ? *chosen : group.connections.front();
        const std::optional<QString> existing = priceReferenceOf(references, group.account, group.mode);
        Ids& single = modeId(group.mode, test, live);
        const Ids& singleBefore = group.mode == kStripeTestMode ? testBefore : liveBefore;
        try {
            // Two cases pass through without a request: selected with a price that still fits, and
            // unselected without a price.
            if (chosen && (!existing || changed)) {
                std::optional<StripePriceAnswer> made = co_await requests.create(asked.companyId, asked.mode, plan);
                if (!made) {
                    // Leaving here keeps an existing price referenced and unarchived, so a refusal
                    // does not take away the price the plan already had.
                    run.leftOut.push_back(asked);
                    continue;
                }
                // Recorded before the old price is archived: if the archive is refused, the plan
                // already points to the new price.
                references[group.account][group.mode] = made->priceId;
                if (!existing) {
                    // Only an empty single id is filled. With no test id at the start, new prices
                    // p1 for A and p2 for B leave the test id at p1.
                    if (!single) {
                        single = made->priceId;
                    }
                    continue;
                }
                const bool archived = co_await requests.archive(asked.companyId, asked.mode, *existing);
                if (!archived) {
                    run.archiveRefused.push_back(asked);
                }
                // `existing` has a value here, so two empty ids cannot match. If the plan's test
                // id was p1 and p1 was replaced by p3, it becomes p3; a test id of p7 stays.
                if (singleBefore == existing) {
                    single = made->priceId;
                }
            } else if (!chosen && existing) {
                const bool archived = co_await requests.archive(asked.companyId, asked.mode, *existing);
                if (!archived) {
                    // Still live on the account: it stays referenced.
                    run.archiveRefused.push_back(asked);
                    continue;
                }
                dropMode(references, group.account, group.mode);
                if (singleBefore == existing) {
                    single.reset();
                }
            }
        } catch (const std::exception&) {
            qCDebug(lcMemberships).noquote()
                << "Stripe sync failed for " + asked.key() + ": " + exceptionText(std::current_exception());
            // A failed request ends only its own group; the loop goes on with the next one. The
            // list it lands in tells whether a price was wanted or was to be removed.
            if (chosen) {
                run.leftOut.push_back(asked);
            } else {
                run.archiveRefused.push_back(asked);
            }
        }
    }
    // Until this point `plan` holds the ids it came with, so every create request was given the
    // same plan. A plan without a reference map leaves with an empty one if nothing was added.
    plan.stripePriceIds = std::move(references);
    plan.stripeTestPriceId = test;
    plan.stripeLivePriceId = live;
    run.plan = std::move(plan);
    co_return run;
}

QCoro::Task<PlanPriceRun> recreateConnectionPrice(MembershipPlan plan, PlanConnection connection,
                                                  PlanPriceRequests requests)
{
    // Unlike in syncPlanPrices, a failing create request is not caught: it reaches the caller
    // before any reference has changed or any price has been archived.
    const std::optional<QString> existing = existingPriceOf(plan, connection);
    std::optional<StripePriceAnswer> made = co_await requests.create(connection.companyId, connection.mode, plan);
    if (!made) {
        throw Error({"membership_plans", "malformed-answer"}, "Server did not return a priceId");
    }
    const QString account =
        made->connectedAccountId.isEmpty() ? connection.connectedAccountId : made->connectedAccountId;
    PriceIdsByAccount references = plan.stripePriceIds.value_or(PriceIdsByAccount{});
    references[account][connection.mode] = made->priceId;
    PlanPriceRun run;
    if (existing) {
        // Names are collected first because dropMode can erase the very entry the loop stands on.
        // Example: the row says A, the answer names B, and A holds the old price p1; p2 is
        // recorded under B and A's entry for this mode is dropped. An account with a different
        // price id keeps it.
        std::vector<QString> misplaced;
        for (const auto& [other, modes] : references) {
            const auto id = modes.find(connection.mode);
            if (other != account && id != modes.end() && id->second == *existing) {
                misplaced.push_back(other);
            }
        }
        for (const QString& other : misplaced) {
            dropMode(references, other, connection.mode);
        }
        const bool archived = co_await requests.archive(connection.companyId, connection.mode, *existing);
        if (!archived) {
            run.archiveRefused.push_back(connection);
        }
    }
    Ids& single = modeId(connection.mode, plan.stripeTestPriceId, plan.stripeLivePriceId);
    // Without the check on `existing`, two empty ids would compare equal and the new price would
    // become the single id. Here an empty single id stays empty.
    if (existing && single == existing) {
        single = made->priceId;
    }
    plan.stripePriceIds = std::move(references);
    run.plan = std::move(plan);
    co_return run;
}

} // namespace merovin
