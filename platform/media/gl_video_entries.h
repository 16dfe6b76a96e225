#pragma once

class QWidget;

namespace merovin {

class MpvPlayer;

// The two entries of the OpenGL video library (merovin_platform_media_gl), which only GlVideoLibrary loads.
// True where pictures can be drawn with OpenGL (a real display whose context can be made current).
using GlVideoProbeEntry = bool (*)();
inline constexpr char kGlVideoProbeEntry[] = "merovin_gl_video_probe";
// A new surface that shows `player`'s OpenGL-rendered pictures, a child of `parent`.
using GlVideoSurfaceEntry = QWidget* (*)(MpvPlayer* player, QWidget* parent);
inline constexpr char kGlVideoSurfaceEntry[] = "merovin_gl_video_surface";

} // namespace merovin
