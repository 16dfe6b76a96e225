#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace merovin {

// The largest image file the designer uploads; a bigger one is refused before it is read.
inline constexpr qint64 kDesignerUploadLimitBytes = 25LL * 1024 * 1024;

// A logo of this size counts as wide when wider than 1.2 times its height; a height of 0 or less never does.
bool isWideLogoSize(const QSize& size);
// The picked bytes measured: undecodable bytes count as wide.
bool isWideLogo(const QByteArray& bytes);

// The chooser's grid: banners in 2 columns of 3:1 tiles, every other kind in 5 square ones.
int chooserColumns(const QString& kind);
double chooserTileAspect(const QString& kind);

} // namespace merovin
