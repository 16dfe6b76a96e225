/*
 * Decodes image bytes to 32-bit ARGB and splits the pixels into ground and ink, where ground is
 * fully transparent or equal to an opaque colour shared by the four corners. Both entry points
 * decode for themselves, stop at an undecodable image and take the ground from flatGroundOf before
 * looking at single pixels. One then measures the ink and builds a cut-out, the other repaints the
 * ink; no state is kept between calls.
 */
#include "tools/sandbox/api/logo_analysis.h"

#include <QBuffer>
#include <QColor>

namespace merovin::sandbox {

namespace {

bool isGround(QRgb pixel, std::optional<QRgb> ground)
{
    return qAlpha(pixel) == 0 || (ground && pixel == *ground);
}

std::optional<QRgb> flatGroundOf(const QImage& image)
{
    // The image must not be null here; both callers test that first.
    const QRgb corner = image.pixel(0, 0);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    if (qAlpha(corner) == 255 && image.pixel(right, 0) == corner && image.pixel(0, bottom) == corner &&
        image.pixel(right, bottom) == corner) {
        return corner;
    }
    return std::nullopt;
}

} // namespace

std::optional<LogoAnalysis> analyseLogo(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const std::optional<QRgb> ground = flatGroundOf(image);
    LogoAnalysis analysis;
    analysis.flatGround = ground.has_value();
    std::vector<int> bins(32, 0);
    std::optional<QRgb> only;
    bool monochrome = true;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isGround(pixel, ground)) {
                continue;
            }
            const double luminance = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            // The luminance is cut to a whole number before scaling, so 100.9 counts as 100 and
            // falls in bin 100 * 32 / 256 = 12.
            ++bins[std::min(31, static_cast<int>(luminance) * 32 / 256)];
            // Alpha is ignored when colours are compared, so half-transparent edges of one colour
            // still count as monochrome.
            const QRgb opaque = pixel | 0xFF000000u;
            if (!only) {
                only = opaque;
            } else if (*only != opaque) {
                monochrome = false;
            }
        }
    }
    if (ground) {
        analysis.transparent = image;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == *ground) {
                    analysis.transparent.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            }
        }
    }
    // An image without ink leaves the flag true, so `only` is tested too and such an image is
    // reported as not monochrome.
    analysis.ink = Json{{"lum_hist", bins}, {"monochrome", monochrome && only.has_value()}};
    if (monochrome && only) {
        analysis.inkColor = QColor(*only).name(QColor::HexRgb).toUpper();
        analysis.ink["color"] = analysis.inkColor->toStdString();
    }
    return analysis;
}

QImage oneColorLogo(const QByteArray& bytes, const QColor& color)
{
    QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return image;
    }
    const std::optional<QRgb> ground = flatGroundOf(image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // rgb() is opaque, so a half-transparent ink pixel becomes solid.
            image.setPixel(x, y, isGround(pixel, ground) ? qRgba(0, 0, 0, 0) : color.rgb());
        }
    }
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace merovin::sandbox
