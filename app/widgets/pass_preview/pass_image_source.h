#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace merovin {

struct WizardImage;

// An image the preview shows: a network address or picked bytes. Its key names it fully (the address, or a
// digest of the bytes), so two sources share a cache entry exactly when they show the same image.
struct PassImageSource {
    QString url;
    QByteArray bytes;

    bool isBytes() const { return url.isEmpty(); }
    QString key() const;
    bool operator==(const PassImageSource&) const = default;
};

// The draft image's preview address, else its bytes when it was uploaded and they are given, else its
// display address; without any of those the fallback address; else none.
std::optional<PassImageSource> resolveWizardImage(const std::optional<WizardImage>& image,
                                                  const std::optional<QByteArray>& bytes,
                                                  const std::optional<QString>& fallbackUrl);

// The storage path of a template type's default poster artwork.
QString defaultPosterArtworkPath(const QString& type);

} // namespace merovin
