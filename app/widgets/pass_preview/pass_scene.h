#pragma once

#include "app/utils/stamp_palette.h"
#include "app/widgets/pass_preview/pass_image_source.h"

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// `marker` names an area (a stamp row, a field block) and draws nothing.
enum class PassItemKind { fill, gradient, image, text, qr, code128, stampSlot, pictogram, border, marker };
enum class PassPictogram { storefront, image, star };
// How an image fills its rectangle: covering it (cut to the rectangle), fitted inside against the start
// edge, or covering a circle.
enum class PassImageFit { cover, fitStart, circle };

// One stamp slot: a badge wins over the image, the image over the star.
struct PassStampSlot {
    QString badge;
    bool filled = false;
    std::optional<PassImageSource> image;
    StampStyle style;
};

// One drawn item of a face, at its place on the card; `key` names the items tests and callers look up.
struct PassItem {
    PassItemKind kind = PassItemKind::fill;
    QString key;
    QRectF rect;
    QColor color;
    double radius = 0;
    // gradient: stops along the line from `from` to `to`, in the item's rectangle (0..1)
    QGradientStops stops;
    QPointF from;
    QPointF to;
    // text: the lines as laid out (the last one elided), their font and line height
    QStringList lines;
    QFont font;
    double lineHeight = 0;
    bool alignEnd = false;
    // image, with what stands in its place when it cannot be shown
    std::optional<PassImageSource> image;
    PassImageFit fit = PassImageFit::cover;
    std::vector<PassItem> fallback;
    // code128: bar widths in units, bars first
    std::vector<int> units;
    PassStampSlot slot;
    PassPictogram pictogram = PassPictogram::storefront;
    double width = 0; // border width
};

// A laid-out face: the card's size and corners, the items drawn inside its rounded clip (back first) and
// those drawn over it unclipped.
struct PassScene {
    QSizeF size;
    double radius = 0;
    bool shadow = false;
    QColor background;
    std::vector<PassItem> items;
    std::vector<PassItem> overlay;

    const PassItem* find(const QString& key) const;
    std::optional<QRectF> rect(const QString& key) const;
    std::vector<const PassItem*> all(PassItemKind kind) const;
};

} // namespace merovin
