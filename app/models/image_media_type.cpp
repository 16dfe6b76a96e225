/*
 * Determines an image's media type from its content first and its name second, so JPEG bytes named
 * "photo.png" are reported as image/jpeg.
 */
#include "app/models/image_media_type.h"

#include <optional>

namespace merovin {

namespace {

std::optional<QString> sniffed(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG")) {
        return QStringLiteral("image/png");
    }
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        return QStringLiteral("image/jpeg");
    }
    // RIFF is a container that other formats such as WAV share, so the form name at bytes 8 to 11
    // must match too.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        return QStringLiteral("image/webp");
    }
    // HEIC files start with a box: four bytes of size, "ftyp", then the brand. MP4 files have the
    // same layout, so an unlisted brand falls through to the file name.
    if (bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp") {
        const QByteArray brand = bytes.mid(8, 4);
        if (brand.startsWith("hei") || brand.startsWith("mif") || brand.startsWith("msf") || brand == "heic" ||
            brand == "heix") {
            return QStringLiteral("image/heic");
        }
    }
    return std::nullopt;
}

std::optional<QString> fromExtension(const QString& fileName)
{
    const QString lower = fileName.toLower();
    // Without a dot lastIndexOf gives -1, and the whole name is then compared as the extension.
    const QString extension = lower.mid(lower.lastIndexOf('.') + 1);
    if (extension == QLatin1String("png")) {
        return QStringLiteral("image/png");
    }
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QStringLiteral("image/jpeg");
    }
    if (extension == QLatin1String("webp")) {
        return QStringLiteral("image/webp");
    }
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif")) {
        return QStringLiteral("image/heic");
    }
    return std::nullopt;
}

} // namespace

QString imageMediaType(const QByteArray& bytes, const QString& fileName)
{
    if (auto type = sniffed(bytes)) {
        return *type;
    }
    return fromExtension(fileName).value_or(QStringLiteral("application/octet-stream"));
}

} // namespace merovin
