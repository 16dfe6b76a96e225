/*
 * Tells whether the process runs from an installed app package, and under which family name. Both
 * functions look up their kernel32 export once at run time, so a system without the export gets
 * "no package" where a linked import would keep the program from starting.
 */
#include "platform/os/package_identity_probe.h"

#include "platform/os/windows/wide_text.h"

#include <windows.h>

#include <vector>

namespace merovin::os {

namespace {

constexpr LONG kAppModelErrorNoPackage = 15700;
constexpr LONG kErrorInsufficientBuffer = 122;

using PackageNameFn = LONG(WINAPI*)(UINT32*, PWSTR);

PackageNameFn kernelFunction(const char* name)
{
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<PackageNameFn>(reinterpret_cast<void*>(::GetProcAddress(kernel, name)));
}

} // namespace

bool processHasPackageIdentity()
{
    static const PackageNameFn fullName = kernelFunction("GetCurrentPackageFullName");
    if (fullName == nullptr) {
        return false;
    }
    UINT32 length = 0;
    // With no buffer the call cannot succeed for a packaged process, so only the "no package" code
    // means no; a complaint about the buffer size counts as yes.
    return fullName(&length, nullptr) != kAppModelErrorNoPackage;
}

std::optional<std::string> currentPackageFamilyName()
{
    static const PackageNameFn familyName = kernelFunction("GetCurrentPackageFamilyName");
    if (familyName == nullptr) {
        return std::nullopt;
    }
    UINT32 length = 0;
    // The first call only asks for the size. An unpackaged process gets another code here and ends
    // with nullopt.
    if (familyName(&length, nullptr) != kErrorInsufficientBuffer || length == 0) {
        return std::nullopt;
    }
    // One element more than asked for, so the text ends in a zero in any case.
    std::vector<wchar_t> buffer(length + 1, L'\0');
    if (familyName(&length, buffer.data()) != 0) {
        return std::nullopt;
    }
    std::string name = utf8FromWide(buffer.data());
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace merovin::os
