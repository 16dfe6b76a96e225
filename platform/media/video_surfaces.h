#pragma once

class QWidget;

namespace merovin {

class GlVideoLibrary;
class VideoPlayer;

// True where pictures can be drawn with OpenGL (the OpenGL video library loads, and a real display's context can be
// made current); checked once.
bool openGlVideoAvailable();

// The surface that shows `player`: an OpenGL one for a player rendering with OpenGL, else (and without the OpenGL
// video library `gl`, by default the one beside the executable) a painted picture.
QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent);
QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent, GlVideoLibrary& gl);

} // namespace merovin
