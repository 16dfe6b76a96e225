#pragma once

#include "platform/json/document_value.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// The choice stored in a users document (membershipSettings.normalizeExpirationToEndOfDay): none when the
// document, the map or the key is missing; throws std::invalid_argument for a map or value of another kind.
std::optional<bool> normalizeChoiceIn(const std::optional<firestore::Map>& userDocument);

// The account-wide choice to end memberships at the end of their last day: the signed-in user's users
// document when it holds the key, else this desk's preference normalizeExpirationToEndOfDay (true when
// absent). Neither operation fails.
class MembershipSettingsService {
public:
    static inline const QString kPreferenceKey = QStringLiteral("normalizeExpirationToEndOfDay");

    static QCoro::Task<bool> getNormalizeExpirationToEndOfDay();
    static QCoro::Task<> setNormalizeExpirationToEndOfDay(bool value);
};

// The signed-in user's users document from the default app (cache or server as the client decides); none
// when signed out or the document does not exist. Throws the client's errors.
QCoro::Task<std::optional<firestore::Map>> readSignedInUserDocument();

} // namespace merovin
