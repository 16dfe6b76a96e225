#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class QPainter;

namespace merovin {

// Draws `draw` into a transparent pixmap of `size` (at the ratio `dpr`) once for each key and size, and keeps the
// last few: a result dialog of one kind opens at one size tap after tap, so its boxes and badge are blitted
// instead of filled and stroked again. The key names everything the drawing depends on besides the size.
QPixmap keptPixmap(const QString& key, QSize size, qreal dpr, const std::function<void(QPainter&)>& draw);

} // namespace merovin
