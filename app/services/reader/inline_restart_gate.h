#pragma once

#include <QString>
#include <optional>

namespace merovin {

enum class InlineRestartVerdict { run, deferred, stillDeferred };

// Holds the reason of an in-line restart that waits for the scan veto to lift.
class InlineRestartGate {
public:
    // No veto: forget the held reason and run; else hold `reason` (deferred the first time).
    InlineRestartVerdict check(const QString& reason, const std::optional<QString>& veto);
    void reset() { deferredReason_.reset(); }
    // The held reason, forgotten.
    std::optional<QString> cliAnsweredNormally();
    const std::optional<QString>& deferredReason() const { return deferredReason_; }

private:
    std::optional<QString> deferredReason_;
};

} // namespace merovin
