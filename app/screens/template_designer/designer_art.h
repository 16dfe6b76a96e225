#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace merovin {

// What the designer knows of images beside the draft: the bytes picked since it opened, by kind, and the
// addresses of the default art.
struct DesignerArt {
    std::optional<QByteArray> bannerBytes;
    std::optional<QByteArray> stampBytes;
    std::optional<QByteArray> logoBytes;
    std::optional<QString> bannerUrl;
    std::optional<QString> logoUrl;
    std::optional<QString> iconUrl;

    // A copy with the bytes of "banner", "stamp" or "logo" replaced; any other kind changes nothing.
    DesignerArt withBytes(const QString& kind, std::optional<QByteArray> bytes) const;
    // A copy that keeps the bytes and takes the three default addresses.
    DesignerArt withDefaults(std::optional<QString> banner, std::optional<QString> icon,
                             std::optional<QString> logo) const;
    std::optional<QByteArray> bytesOf(const QString& kind) const;
    // The default address of a kind: the banner's and the logo's; a stamp has none.
    std::optional<QString> defaultUrlOf(const QString& kind) const;

    bool operator==(const DesignerArt&) const = default;
};

} // namespace merovin
