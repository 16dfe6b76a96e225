/*
 * Exports two plain C symbols, one that tries out OpenGL and one that creates the video surface. A
 * symbol looked up by name carries no type, so the assertions at the end tie both signatures to
 * the shared aliases.
 */
#include "platform/media/gl_video_entries.h"

#include "platform/media/gl/gl_video_surface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <type_traits>

extern "C" Q_DECL_EXPORT bool merovin_gl_video_probe()
{
    const QString platform = QGuiApplication::platformName();
    // These platforms have no real display, so they are turned down before a context is tried.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return false;
    }
    QOpenGLContext context;
    if (!context.create()) {
        return false;
    }
    QOffscreenSurface surface;
    // Uses the format the context really got, since makeCurrent() needs a compatible surface.
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current) {
        context.doneCurrent();
    }
    return current;
}

extern "C" Q_DECL_EXPORT QWidget* merovin_gl_video_surface(merovin::MpvPlayer* player, QWidget* parent)
{
    return new merovin::GlVideoSurface(player, parent);
}

// The entries keep the types their callers resolve them as.
static_assert(std::is_same_v<decltype(&merovin_gl_video_probe), merovin::GlVideoProbeEntry>);
static_assert(std::is_same_v<decltype(&merovin_gl_video_surface), merovin::GlVideoSurfaceEntry>);
