#pragma once

#include "app/design/widgets/merovin_icon.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QSvgRenderer;

namespace merovin {

// An SVG resource drawn into a square image of `pixels` device pixels at `opacity`.
struct MerovinSvgDrawing {
    QString resourcePath;
    int pixels = 0;
    qreal opacity = 1.0;
};

// Parses the icons, then the other images (SVG resource paths), on a worker beside the start-up, in their order,
// and then makes the drawings of the images listed; the first paint of each then only draws it, and the first
// use of a drawing takes it as made. A later call is ignored.
void startParsingMerovinIcons(std::vector<MerovinIcon> icons, std::vector<QString> images = {},
                              std::vector<MerovinSvgDrawing> drawings = {});

// The icon of the resource path once the worker has parsed it, for the UI thread; none before or otherwise.
std::shared_ptr<QSvgRenderer> parsedMerovinIcon(const QString& resourcePath);

// The SVG resource for the UI thread: the one the worker parsed when it has, else one parsed now.
std::shared_ptr<QSvgRenderer> merovinSvgRenderer(const QString& resourcePath);

// The drawing for the UI thread: the one the worker made when it has, else one drawn now, alike.
QImage merovinSvgImage(const MerovinSvgDrawing& drawing);

// Waits for the worker and lets the parsed icons go: before the application object goes.
void finishParsingMerovinIcons();

} // namespace merovin
