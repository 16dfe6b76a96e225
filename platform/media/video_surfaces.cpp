#include "platform/media/video_surfaces.h"

#include "platform/media/gl_video_surface.h"
#include "platform/media/mpv_player.h"
#include "platform/media/video_surface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace merovin {

bool openGlVideoAvailable()
{
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            return false;
        }
        QOpenGLContext context;
        if (!context.create()) {
            return false;
        }
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        const bool current = surface.isValid() && context.makeCurrent(&surface);
        if (current) {
            context.doneCurrent();
        }
        return current;
    }();
    return available;
}

QWidget* createVideoSurface(VideoPlayer* player, QWidget* parent)
{
    auto* mpv = qobject_cast<MpvPlayer*>(player);
    if (mpv != nullptr && mpv->rendering() == MpvPlayer::Rendering::openGl) {
        return new GlVideoSurface(mpv, parent);
    }
    return new VideoSurface(player, parent);
}

} // namespace merovin
