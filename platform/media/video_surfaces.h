#pragma once

class QWidget;

namespace merovin {

class VideoPlayer;

// True where pictures can be drawn with OpenGL (a real display whose context can be made current); checked once.
bool openGlVideoAvailable();

// The surface that shows `player`: an OpenGL one for a player rendering with OpenGL, else a painted picture.
QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent);

} // namespace merovin
