/*
 * Reads the current user's id from the auth client; a null client, no user and an empty uid all
 * give none.
 */
#include "app/utils/signed_in_user.h"

#include "platform/firebase/auth/firebase_auth.h"

namespace merovin {

std::optional<QString> signedInUserId(const auth::FirebaseAuth* auth)
{
    if (auth == nullptr) {
        return std::nullopt;
    }
    const auto& user = auth->currentUser();
    if (!user || user->uid.empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(user->uid);
}

} // namespace merovin
