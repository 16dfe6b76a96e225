/*
 * Adds the advanced offset to the fixed start or the system time.
 */
#include "tools/sandbox/core/sandbox_clock.h"

#include <QDateTime>

namespace merovin::sandbox {

qint64 SandboxClock::nowMs() const
{
    const qint64 base = fixed_ ? fixedMs_ : QDateTime::currentMSecsSinceEpoch();
    return base + offsetMs_;
}

} // namespace merovin::sandbox
