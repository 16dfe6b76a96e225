#pragma once

#include <QSize>
#include <QtGlobal>
#include <optional>

namespace merovin {

// The largest image file the template screens upload.
inline constexpr qint64 kMaxTemplateUploadBytes = 25LL * 1024 * 1024;

bool uploadTooLarge(qint64 bytes);
// A logo is wide when wider than 1.2 times its height; an image that could not be decoded counts as wide,
// one less than a pixel high as not wide.
bool logoIsWideFor(const std::optional<QSize>& decoded);

} // namespace merovin
