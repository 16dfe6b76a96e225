#pragma once

#include <QString>
#include <optional>

namespace merovin::auth {
class FirebaseAuth;
}

namespace merovin {

// The id of the user signed in to `auth`; none without a client or while signed out.
std::optional<QString> signedInUserId(const auth::FirebaseAuth* auth);

} // namespace merovin
