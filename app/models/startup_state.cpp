/*
 * Compares the host's text exactly, letter case included. No answer at all shares the unavailable
 * state with unrecognised text, while the disabled answers stay apart so that callers can tell
 * user from policy.
 */
#include "app/models/startup_state.h"

namespace merovin {

StartupState parseStartupState(const std::optional<QString>& text)
{
    if (!text) {
        return StartupState::unavailable;
    }
    if (*text == QLatin1String("enabled") || *text == QLatin1String("enabledByPolicy")) {
        return StartupState::enabled;
    }
    if (*text == QLatin1String("disabled")) {
        return StartupState::disabled;
    }
    if (*text == QLatin1String("disabledByUser")) {
        return StartupState::disabledByUser;
    }
    if (*text == QLatin1String("disabledByPolicy")) {
        return StartupState::disabledByPolicy;
    }
    return StartupState::unavailable;
}

} // namespace merovin
