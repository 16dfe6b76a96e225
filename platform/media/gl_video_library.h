#pragma once

#include "platform/host/program_library.h"

#include <QString>
#include <optional>

class QWidget;

namespace merovin {

class MpvPlayer;

// The OpenGL video surface and its probe, loaded from a folder on first use so that Qt's OpenGL modules stay out
// of the start-up; without the library there is no OpenGL video (said once in the log). UI thread.
class GlVideoLibrary {
public:
    explicit GlVideoLibrary(QString folder);

    // True where the library loads and pictures can be drawn with OpenGL; checked once.
    bool available();
    // A new OpenGL surface for `player`, a child of `parent`; null without the library.
    QWidget* createSurface(MpvPlayer* player, QWidget* parent);

    // The process's library, beside the executable; never destroyed.
    static GlVideoLibrary& beside();

private:
    QFunctionPointer resolve(const char* symbol);

    ProgramLibrary library_;
    bool said_ = false;
    std::optional<bool> available_;
};

} // namespace merovin
