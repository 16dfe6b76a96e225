/*
 * Answers a request for recoloured stamp art from the painted cache, else renders it from the
 * separation stored under the source key and keeps the result. A separation has to be stored
 * before stamp art can be had.
 */
#include "app/widgets/pass_preview/pass_image_cache.h"

#include "platform/image/image_decode.h"

namespace merovin {

PassImageCache::PassImageCache(int images, int separations, int painted)
    : images_(images), separations_(separations), painted_(painted)
{
}

std::optional<QImage> PassImageCache::stampArt(const QString& sourceKey, const StampStyle& style, bool filled)
{
    const QString key = stampArtKey(sourceKey, filled, style);
    if (std::optional<QImage> done = painted_.get(key)) {
        return done;
    }
    const std::optional<std::shared_ptr<const StampSeparation>> separation = separations_.get(sourceKey);
    if (!separation || !*separation) {
        // Nothing is cached on this path, so the same request can succeed once a separation is
        // stored under the key.
        return std::nullopt;
    }
    QImage image = renderStamp(**separation, style, filled);
    painted_.put(key, image);
    return image;
}

PassImageCache& PassImageCache::shared()
{
    static PassImageCache cache;
    return cache;
}

std::optional<StampSeparation> separateStampBytes(const QByteArray& bytes)
{
    const std::optional<QImage> frame = decodeImageToFit(bytes, QSize(kStampArtSide, kStampArtSide));
    if (!frame) {
        return std::nullopt;
    }
    // The 0.64 canvas is drawn only if separateStamp calls for it. The lambda holds frame by
    // reference, so it must not outlive this call.
    return separateStamp(straightRgbaCanvas(*frame, kStampArtSide, 1.0), [&]() -> std::optional<QByteArray> {
        return straightRgbaCanvas(*frame, kStampArtSide, 0.64);
    });
}

} // namespace merovin
