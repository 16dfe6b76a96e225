#pragma once

#include <QString>

namespace merovin {

class MerovinText;

// Shows `text` in `status`, the two texts being stacked in one place: the old text moves to `fading` and
// fades out over `fadeMs` while the new one fades in; the first text and an unchanged one show at once.
void crossFadeStatus(MerovinText* status, MerovinText* fading, const QString& text, int fadeMs);

} // namespace merovin
