#pragma once

#include <QOpenGLWidget>
#include <QPointer>

namespace merovin {

class MpvPlayer;

// Shows an OpenGL-rendering player's picture, which libmpv draws fitted into the widget's framebuffer.
class GlVideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit GlVideoSurface(MpvPlayer* player, QWidget* parent = nullptr);
    ~GlVideoSurface() override;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void release();

    QPointer<MpvPlayer> player_;
    bool attached_ = false;
};

} // namespace merovin
