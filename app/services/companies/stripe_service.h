#pragma once

#include "app/models/membership_plan.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// A price the payment account made for a plan.
struct StripePriceAnswer {
    QString priceId;
    QString connectedAccountId; // empty when the server named none
    QString mode;
};

// The request body of a plan's price on one company's account in `mode`; the amount in cents comes from the
// price's decimal form.
Json stripePriceBody(const QString& userId, const QString& companyId, const QString& mode, const MembershipPlan& plan);

// The business's payment accounts (a connected account per company and mode) as the plan dialogs use them:
// whether a mode takes payments, and the prices of plans. Requests go through `api`, the app API client
// acting in the account `userId` names. UI thread.
class StripeService {
public:
    StripeService(firestore::Firestore* db, std::optional<AuthedHttp> api) : db_(db), api_(std::move(api)) {}

    // Whether `mode` of the company (of the users document of `userId` without one) has a connected account
    // with charges enabled; false on any failure.
    QCoro::Task<bool> isModeConnected(QString userId, QString mode, std::optional<QString> companyId) const;
    // Creates the plan's price; none when the server refused it. Fails when the mode does not take
    // payments or the request fails.
    QCoro::Task<std::optional<StripePriceAnswer>> createStripePrice(QString companyId, QString mode,
                                                                    MembershipPlan plan, QString userId) const;
    // Archives a price; whether the server accepted. Never fails.
    QCoro::Task<bool> archiveStripePrice(QString companyId, QString mode, QString priceId, QString userId) const;

private:
    firestore::Firestore* db_;
    std::optional<AuthedHttp> api_;
};

} // namespace merovin
