#pragma once

#include "app/models/membership_plan.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QDateTime>
#include <memory>
#include <optional>

namespace merovin {

class CloudClients;

// The choice stored in a users document (membershipSettings.normalizeExpirationToEndOfDay): none when the
// document, the map or the key is missing; throws Error ("memberships", "malformed") for a map or value of another kind.
std::optional<bool> normalizeChoiceIn(const std::optional<firestore::Map>& userDocument);

// The account-wide choice to end memberships at the end of their last day: the users document of the user
// signed in to `clients` when it holds the key, else this desk's preference normalizeExpirationToEndOfDay
// (true when absent). Neither operation fails.
class MembershipSettingsService {
public:
    static inline const QString kPreferenceKey = QStringLiteral("normalizeExpirationToEndOfDay");

    static QCoro::Task<bool> getNormalizeExpirationToEndOfDay(std::shared_ptr<CloudClients> clients);
    static QCoro::Task<> setNormalizeExpirationToEndOfDay(std::shared_ptr<CloudClients> clients, bool value);
    // The expiry of a pass on `plan` issued at `start` (now when none) with that choice applied.
    static QCoro::Task<QDateTime> planExpiration(std::shared_ptr<CloudClients> clients, MembershipPlan plan,
                                                 std::optional<QDateTime> start);
};

// The users document of the user signed in to `clients` (cache or server as the client decides); none
// without clients, when signed out or the document does not exist. Throws the client's errors.
QCoro::Task<std::optional<firestore::Map>> readSignedInUserDocument(std::shared_ptr<CloudClients> clients);

} // namespace merovin
