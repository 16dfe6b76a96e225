#include "platform/os/fakes/fake_window_control.h"

#include <stdexcept>

namespace merovin {

void FakeWindowControl::record(const QString& call)
{
    calls.append(call);
    if (call == failOn) {
        throw std::runtime_error(call.toStdString() + " failed");
    }
}

} // namespace merovin
