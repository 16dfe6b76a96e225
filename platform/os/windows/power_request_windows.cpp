/*
 * Passes power requests on to the Windows calls that keep the system from sleeping. The object
 * keeps no state: the caller holds the handle from create, brackets its work with set and clear,
 * and ends with close.
 */
#include "platform/os/power_request.h"

#include "platform/os/windows/wide_text.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace merovin::os {

namespace {

// PowerCreateRequest, PowerSetRequest and PowerClearRequest of kernel32, bound once.
class Kernel32PowerApi final : public PowerRequestApi {
public:
    Handle create(const std::string& reason) override
    {
        std::wstring text = wideFromUtf8(reason);
        // The reason structure takes a pointer to writable text, hence this copy with its own
        // terminator. It has to live until PowerCreateRequest returns.
        std::vector<wchar_t> reasonCopy(text.begin(), text.end());
        reasonCopy.push_back(L'\0');
        REASON_CONTEXT context;
        std::memset(&context, 0, sizeof(context));
        context.Version = POWER_REQUEST_CONTEXT_VERSION;
        context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
        context.Reason.SimpleReasonString = reasonCopy.data();
        HANDLE handle = ::PowerCreateRequest(&context);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
            // Both 0 and -1 mean that no request exists; the caller has to test for both before
            // using the handle.
            return handle == nullptr ? 0 : -1;
        }
        return reinterpret_cast<Handle>(handle);
    }

    bool set(Handle handle) override
    {
        // Keeps the system running but not the display on. Clear must name the same request type
        // to take it back.
        return ::PowerSetRequest(reinterpret_cast<HANDLE>(handle), PowerRequestSystemRequired) != 0;
    }

    bool clear(Handle handle) override
    {
        return ::PowerClearRequest(reinterpret_cast<HANDLE>(handle), PowerRequestSystemRequired) != 0;
    }

    void close(Handle handle) override { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }
};

} // namespace

std::unique_ptr<PowerRequestApi> PowerRequestApi::createDefault()
{
    return std::make_unique<Kernel32PowerApi>();
}

} // namespace merovin::os
