/*
 * Connects a player's OpenGL rendering to a Qt widget. Each new frame schedules a repaint, the
 * player is attached once a context exists, and it is detached while that context can still be
 * made current. If the player is gone or could not attach, the widget paints black.
 */
#include "platform/media/gl/gl_video_surface.h"

#include "platform/media/mpv_player.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace merovin {

namespace {

void* resolveGl(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context == nullptr ? nullptr : reinterpret_cast<void*>(context->getProcAddress(name));
}

} // namespace

GlVideoSurface::GlVideoSurface(MpvPlayer* player, QWidget* parent) : QOpenGLWidget(parent), player_(player)
{
    if (player != nullptr) {
        connect(player, &VideoPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    }
}

GlVideoSurface::~GlVideoSurface()
{
    // Must run here, because the base destructor takes the context away.
    release();
}

void GlVideoSurface::initializeGL()
{
    // A new context (the widget moved to another window) replaces the old one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlVideoSurface::release, Qt::UniqueConnection);
    if (player_ && !attached_) {
        attached_ = player_->attachOpenGl(&resolveGl, [this] { makeCurrent(); });
    }
}

void GlVideoSurface::paintGL()
{
    if (player_ && attached_) {
        const qreal scale = devicePixelRatioF();
        // QOpenGLWidget draws into its own framebuffer, not 0. The size is in device pixels: 640
        // wide at scale 1.5 gives 960.
        player_->renderOpenGl(static_cast<int>(defaultFramebufferObject()),
                              QSize(qRound(width() * scale), qRound(height() * scale)));
        return;
    }
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

void GlVideoSurface::release()
{
    if (!attached_ || !player_) {
        attached_ = false;
        return;
    }
    // Detaching frees OpenGL resources, which needs their context current. Clearing attached_
    // afterwards lets initializeGL() attach again and makes a second release() harmless.
    makeCurrent();
    player_->detachOpenGl();
    doneCurrent();
    attached_ = false;
}

} // namespace merovin
