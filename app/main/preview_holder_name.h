#pragma once

#include <QString>
#include <optional>

namespace merovin {

class SignInState;

// The sample holder of the pass previews: the user document's `displayName`, else its `name`, else the
// signed-in user's display name (each trimmed and not empty); none without any.
std::optional<QString> previewHolderName(const SignInState* person);

} // namespace merovin
