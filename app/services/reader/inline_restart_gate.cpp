/*
 * Remembers why a restart is waiting: each further check under a veto replaces the held reason
 * with the newer one, and a check without a veto clears it.
 */
#include "app/services/reader/inline_restart_gate.h"

namespace merovin {

InlineRestartVerdict InlineRestartGate::check(const QString& reason, const std::optional<QString>& veto)
{
    if (!veto) {
        deferredReason_.reset();
        return InlineRestartVerdict::run;
    }
    const bool held = deferredReason_.has_value();
    deferredReason_ = reason;
    return held ? InlineRestartVerdict::stillDeferred : InlineRestartVerdict::deferred;
}

std::optional<QString> InlineRestartGate::cliAnsweredNormally()
{
    return std::exchange(deferredReason_, std::nullopt);
}

} // namespace merovin
