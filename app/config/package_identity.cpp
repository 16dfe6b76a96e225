/*
 * Finds out whether the process has a package identity and derives its state folder and store page
 * from the family name. The two answers from the system are cached, an absent name included; the
 * path and the URI are put together again on every call. The rules sit in localStatePathFor() and
 * storePageUriFor(), which use nothing but their arguments, and localStatePath() and
 * storePageUri() supply the real inputs.
 */
#include "app/config/package_identity.h"

#include "platform/os/package_identity_probe.h"

namespace merovin {

bool PackageIdentity::isPackaged()
{
    static const bool packaged = os::processHasPackageIdentity();
    return packaged;
}

std::optional<QString> PackageIdentity::familyName()
{
    // Stops an unpackaged process before the family name is asked for.
    if (!isPackaged()) {
        return std::nullopt;
    }
    static const std::optional<QString> name = []() -> std::optional<QString> {
        const auto family = os::currentPackageFamilyName();
        if (!family) {
            return std::nullopt;
        }
        return QString::fromStdString(*family);
    }();
    return name;
}

std::optional<QString> PackageIdentity::localStatePathFor(const std::optional<QString>& family,
                                                          const QString& localAppData)
{
    if (!family || family->isEmpty() || localAppData.isEmpty()) {
        return std::nullopt;
    }
    // Family "Fam_1" under "D:\Data" gives "D:\Data\Packages\Fam_1\LocalState".
    return localAppData + QStringLiteral("\\Packages\\") + *family + QStringLiteral("\\LocalState");
}

std::optional<QString> PackageIdentity::storePageUriFor(const std::optional<QString>& family)
{
    if (!family || family->isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("ms-windows-store://pdp/?PFN=") + *family;
}

std::optional<QString> PackageIdentity::localStatePath()
{
    return localStatePathFor(familyName(), qEnvironmentVariable("LOCALAPPDATA"));
}

std::optional<QString> PackageIdentity::storePageUri()
{
    return storePageUriFor(familyName());
}

} // namespace merovin
