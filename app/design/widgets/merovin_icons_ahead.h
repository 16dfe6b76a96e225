#pragma once

#include "app/design/widgets/merovin_icon.h"

#include <QString>
#include <memory>
#include <vector>

class QSvgRenderer;

namespace merovin {

// Parses the icons, then the other images (SVG resource paths), on a worker beside the start-up, in their order;
// the first paint of each then only draws it. A later call is ignored.
void startParsingMerovinIcons(std::vector<MerovinIcon> icons, std::vector<QString> images = {});

// The icon of the resource path once the worker has parsed it, for the UI thread; none before or otherwise.
std::shared_ptr<QSvgRenderer> parsedMerovinIcon(const QString& resourcePath);

// The SVG resource for the UI thread: the one the worker parsed when it has, else one parsed now.
std::shared_ptr<QSvgRenderer> merovinSvgRenderer(const QString& resourcePath);

// Waits for the worker and lets the parsed icons go: before the application object goes.
void finishParsingMerovinIcons();

} // namespace merovin
