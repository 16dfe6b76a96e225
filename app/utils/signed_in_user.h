#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The signed-in user's id from the default app's identity client; none when signed out or before the
// client exists.
std::optional<QString> signedInUserId();

} // namespace merovin
