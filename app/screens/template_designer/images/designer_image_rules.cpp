/*
 * Holds the measuring rule for logos and the grid shape of the chooser; isWideLogo decodes the
 * bytes and leaves the verdict to isWideLogoSize.
 */
#include "app/screens/template_designer/images/designer_image_rules.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace merovin {

inline constexpr double kWideLogoRatio = 1.2;
inline constexpr int kBannerColumns = 2;
inline constexpr int kSquareColumns = 5;
inline constexpr double kBannerAspect = 3.0;

bool isWideLogoSize(const QSize& size)
{
    if (size.height() <= 0) {
        return false;
    }
    // The comparison is strict and made in floating point: 120 by 100 gives 1.2 and is not wide,
    // 121 by 100 is.
    return static_cast<double>(size.width()) / size.height() > kWideLogoRatio;
}

bool isWideLogo(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Asked before read(), so the size named in the header is still at hand when decoding fails.
    const QSize declared = reader.size();
    const QImage image = reader.read();
    if (!image.isNull()) {
        return isWideLogoSize(image.size());
    }
    // A header that names an empty height is read as such; anything else undecodable counts as wide.
    if (declared.width() > 0 && declared.height() == 0) {
        return false;
    }
    return true;
}

int chooserColumns(const QString& kind)
{
    return kind == QLatin1String("banner") ? kBannerColumns : kSquareColumns;
}

double chooserTileAspect(const QString& kind)
{
    return kind == QLatin1String("banner") ? kBannerAspect : 1.0;
}

} // namespace merovin
