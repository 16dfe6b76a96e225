#pragma once

#include "app/models/membership_plan.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QUrl>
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

// Whether the back end's authorisation address may be opened: https, or http on the loopback host.
bool isOpenableConnectUrl(const QUrl& url);

// The business's payment accounts (a connected account per company and mode): connecting, the active mode,
// whether a mode takes payments, and the prices of plans. Requests go through `api`, the app API client
// acting in the account `userId` names. UI thread.
class StripeService {
public:
    StripeService(firestore::Firestore* db, std::optional<AuthedHttp> api) : db_(db), api_(std::move(api)) {}

    // The stripeConnect map of the company (of the users document of `userId` without one) when a mode has a
    // connected account; none otherwise and on any failure.
    QCoro::Task<std::optional<firestore::Map>> getStripeConnectInfo(QString userId,
                                                                    std::optional<QString> companyId) const;
    // The provider's authorisation address for `mode`. Throws the answer's error (else "HTTP " and the
    // status) and refuses an address that is not https.
    QCoro::Task<QUrl> getConnectUrl(QString mode, QString companyId) const;
    // Unlinks `mode`; whether the back end did. Never fails.
    QCoro::Task<bool> disconnect(QString mode, QString companyId) const;
    // Writes stripeConnect.livemode alone; false when the write failed.
    QCoro::Task<bool> setActiveMode(QString mode, QString companyId) const;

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
