/*
 * Chooses the widget that shows a player: a surface from the GlVideoLibrary for an MpvPlayer
 * rendering with OpenGL, else a VideoSurface.
 */
#include "platform/media/video_surfaces.h"

#include "platform/media/gl_video_library.h"
#include "platform/media/mpv_player.h"
#include "platform/media/video_surface.h"

namespace merovin {

bool openGlVideoAvailable()
{
    return GlVideoLibrary::beside().available();
}

QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent)
{
    return createVideoSurface(player, parent, GlVideoLibrary::beside());
}

QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent, GlVideoLibrary& gl)
{
    auto* mpv = qobject_cast<MpvPlayer*>(player);
    if (mpv != nullptr && mpv->rendering() == MpvPlayer::Rendering::openGl) {
        // A null surface is not an error here; control falls through to the painted one.
        if (QWidget* surface = gl.createSurface(mpv, parent)) {
            return surface;
        }
    }
    return new VideoSurface(player, parent);
}

} // namespace merovin
