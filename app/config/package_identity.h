#pragma once

#include <QString>
#include <optional>

namespace merovin {

// Whether the process runs from a store package, and what follows from its identity. Each value is
// computed at its first ask and kept for the run.
class PackageIdentity {
public:
    static bool isPackaged();
    static std::optional<QString> familyName();
    // LOCALAPPDATA\Packages\<family>\LocalState of a packaged process.
    static std::optional<QString> localStatePath();
    // ms-windows-store://pdp/?PFN=<family> of a packaged process.
    static std::optional<QString> storePageUri();

    // The same rules for given values, for tests.
    static std::optional<QString> localStatePathFor(const std::optional<QString>& family, const QString& localAppData);
    static std::optional<QString> storePageUriFor(const std::optional<QString>& family);
};

} // namespace merovin
