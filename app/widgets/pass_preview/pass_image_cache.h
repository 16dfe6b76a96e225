#pragma once

#include "app/utils/lru_cache.h"
#include "app/widgets/pass_preview/stamp_art_rules.h"

#include <QImage>
#include <memory>

namespace merovin {

// The decoded preview images, stamp separations and recoloured stamps of the run, shared by every preview,
// each bounded; failures are never kept, so an image that was unreachable is read again when next asked for.
class PassImageCache {
public:
    PassImageCache(int images = 48, int separations = 32, int painted = 256);

    LruCache<QImage>& images() { return images_; }
    LruCache<std::shared_ptr<const StampSeparation>>& separations() { return separations_; }
    LruCache<QImage>& painted() { return painted_; }

    // The recoloured stamp of a separated source, rendered once per key.
    std::optional<QImage> stampArt(const QString& sourceKey, const StampStyle& style, bool filled);

    static PassImageCache& shared();

private:
    LruCache<QImage> images_;
    LruCache<std::shared_ptr<const StampSeparation>> separations_;
    LruCache<QImage> painted_;
};

// Reads stamp image bytes the way the recolouring needs: fitted into 144 × 144 and read back twice (whole, and at
// 64 % for a coin's mark); none when the bytes are not an image.
std::optional<StampSeparation> separateStampBytes(const QByteArray& bytes);

} // namespace merovin
