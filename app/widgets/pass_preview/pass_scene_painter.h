#pragma once

#include "app/widgets/pass_preview/pass_scene.h"

#include <QImage>
#include <functional>
#include <optional>

class QPainter;

namespace merovin {

// What the painter knows of an image: still loading, shown, or failed (its stand-in is drawn instead).
struct PassImageState {
    enum class Kind { loading, ready, failed };
    Kind kind = Kind::loading;
    QImage image;
};

// Where the painter finds images: the source's decoded image and the recoloured art of a stamp image.
struct PassImageLookup {
    std::function<PassImageState(const PassImageSource&)> image;
    std::function<std::optional<QImage>(const PassImageSource&, const StampStyle&, bool filled)> stampArt;
};

// Paints the scene with its card's top-left at the painter's origin; the poster's shadow falls outside it.
void paintPassScene(QPainter& painter, const PassScene& scene, const PassImageLookup& lookup);

// One stamp slot in `rect`: shadow when collected, badge over art over star, then the outline.
void paintStampSlot(QPainter& painter, const QRectF& rect, const PassStampSlot& slot, const PassImageLookup& lookup);

// The Code 128 picture: bars sharing the width in proportion to their units, dark at even positions.
void paintCode128Stub(QPainter& painter, const QRectF& rect, const std::vector<int>& units, const QColor& ink);

// The pictograms of the preview, drawn in `rect` in `ink`.
void paintPassPictogram(QPainter& painter, PassPictogram pictogram, const QRectF& rect, const QColor& ink);

} // namespace merovin
