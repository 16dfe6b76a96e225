#pragma once

#include "platform/async/clock.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <optional>

namespace merovin {

// The logo's brand accent: the image `load` answers, decoded 96 px wide, sampled by dominantBrandColor on its
// premultiplied RGBA bytes; none when loading fails, takes over 5 s, or the image has no accent.
QCoro::Task<std::optional<QColor>> sampleLogoAccent(QCoro::Task<QByteArray> load, Clock& clock = Clock::instance());

// The accent of already loaded image bytes, as sampleLogoAccent reads them.
std::optional<QColor> logoAccentOfBytes(const QByteArray& encoded);

} // namespace merovin
