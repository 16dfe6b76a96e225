#pragma once

#include <QString>
#include <optional>

namespace merovin {

enum class StartupState { enabled, disabled, disabledByUser, disabledByPolicy, unavailable };

// The host's answer as a state: "enabled" and "enabledByPolicy" are enabled; unknown texts are unavailable.
StartupState parseStartupState(const std::optional<QString>& text);

} // namespace merovin
