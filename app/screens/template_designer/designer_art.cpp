/*
 * Handles the designer's images as a value: the `with` functions change a copy and leave the
 * original as it was, and the lookups pick a field by its kind string.
 */
#include "app/screens/template_designer/designer_art.h"

namespace merovin {

// Passing nullopt clears the picked bytes of that kind, so a reader that falls back to the default
// address sees it again.
DesignerArt DesignerArt::withBytes(const QString& kind, std::optional<QByteArray> bytes) const
{
    DesignerArt copy = *this;
    if (kind == QLatin1String("banner")) {
        copy.bannerBytes = std::move(bytes);
    } else if (kind == QLatin1String("stamp")) {
        copy.stampBytes = std::move(bytes);
    } else if (kind == QLatin1String("logo")) {
        copy.logoBytes = std::move(bytes);
    }
    return copy;
}

DesignerArt DesignerArt::withDefaults(std::optional<QString> banner, std::optional<QString> icon,
                                      std::optional<QString> logo) const
{
    DesignerArt copy = *this;
    copy.bannerUrl = std::move(banner);
    copy.iconUrl = std::move(icon);
    copy.logoUrl = std::move(logo);
    return copy;
}

std::optional<QByteArray> DesignerArt::bytesOf(const QString& kind) const
{
    if (kind == QLatin1String("banner")) {
        return bannerBytes;
    }
    if (kind == QLatin1String("stamp")) {
        return stampBytes;
    }
    if (kind == QLatin1String("logo")) {
        return logoBytes;
    }
    return std::nullopt;
}

// The icon has an address but no kind here, so "icon" gives nullopt like an unknown kind; its
// readers take iconUrl directly.
std::optional<QString> DesignerArt::defaultUrlOf(const QString& kind) const
{
    if (kind == QLatin1String("banner")) {
        return bannerUrl;
    }
    if (kind == QLatin1String("logo")) {
        return logoUrl;
    }
    return std::nullopt;
}

} // namespace merovin
