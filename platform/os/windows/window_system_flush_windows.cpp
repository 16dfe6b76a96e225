#include "platform/os/window_system_flush.h"

namespace merovin {

// Windows' window calls take effect as they are made.
void flushWindowSystemRequests()
{
}

} // namespace merovin
