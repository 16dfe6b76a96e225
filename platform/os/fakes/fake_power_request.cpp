#include "platform/os/fakes/fake_power_request.h"

namespace merovin::os {

PowerRequestApi::Handle FakePowerRequestApi::create(const std::string& reason)
{
    calls.push_back("create:" + reason);
    if (nextHandle != 0 && nextHandle != -1) {
        open.insert(nextHandle);
    }
    return nextHandle;
}

bool FakePowerRequestApi::set(Handle handle)
{
    calls.push_back("set:" + std::to_string(handle));
    return !failSet;
}

bool FakePowerRequestApi::clear(Handle handle)
{
    calls.push_back("clear:" + std::to_string(handle));
    return !failClear;
}

void FakePowerRequestApi::close(Handle handle)
{
    calls.push_back("close:" + std::to_string(handle));
    open.erase(handle);
}

} // namespace merovin::os
