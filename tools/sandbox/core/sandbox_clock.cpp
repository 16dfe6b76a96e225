#include "tools/sandbox/core/sandbox_clock.h"

#include <QDateTime>

namespace merovin::sandbox {

qint64 SandboxClock::nowMs() const
{
    const qint64 base = m_fixed ? m_fixedMs : QDateTime::currentMSecsSinceEpoch();
    return base + m_offsetMs;
}

} // namespace merovin::sandbox
