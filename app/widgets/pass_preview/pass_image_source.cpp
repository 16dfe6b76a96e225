/*
 * Picks the image a preview shows from several candidates and names it with a text key, the prefix
 * telling addresses and byte digests apart.
 */
#include "app/widgets/pass_preview/pass_image_source.h"

#include "app/models/template_draft.h"

#include <QCryptographicHash>

namespace merovin {

QString PassImageSource::key() const
{
    if (!isBytes()) {
        return QStringLiteral("url:") + url;
    }
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<PassImageSource> resolveWizardImage(const std::optional<WizardImage>& image,
                                                  const std::optional<QByteArray>& bytes,
                                                  const std::optional<QString>& fallbackUrl)
{
    if (image) {
        if (image->preview && !image->preview->isEmpty()) {
            return PassImageSource{*image->preview, {}};
        }
        // Bytes count only when the image has a fileId; without one, or with empty bytes, the
        // search goes on to url.
        if (image->fileId && bytes && !bytes->isEmpty()) {
            return PassImageSource{{}, *bytes};
        }
        if (image->url && !image->url->isEmpty()) {
            return PassImageSource{*image->url, {}};
        }
    }
    // Also reached when an image is given but none of its own sources is usable.
    if (fallbackUrl && !fallbackUrl->isEmpty()) {
        return PassImageSource{*fallbackUrl, {}};
    }
    return std::nullopt;
}

QString defaultPosterArtworkPath(const QString& type)
{
    return QStringLiteral("images/artwork/") + type + QStringLiteral("/artwork.png");
}

} // namespace merovin
