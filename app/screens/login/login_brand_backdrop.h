#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <future>
#include <memory>
#include <optional>

class QPainter;
class QRegion;
class QSvgRenderer;

namespace merovin {

// What the brand panel's backdrop is drawn for: the panel's size, the device pixel ratio, the logo's place and
// the opaque colour under the panel, if it has one.
struct LoginBackdropShape {
    QSize size;
    qreal ratio = 1;
    QRectF logo;
    std::optional<QRgb> ground;

    bool operator==(const LoginBackdropShape&) const = default;
};

// The brand panel's backdrop: a soft accent glow over the whole panel, a 1 px line on its right edge and the
// logo, on transparency, or laid on the shape's ground: then it is opaque and a paint copies it without blending.
// Drawn once per shape; the first can be drawn on a worker as soon as the panel's size is known, so that the first
// paint only copies it.
class LoginBrandBackdrop {
public:
    explicit LoginBrandBackdrop(QString logoPath);
    // Waits for a backdrop still being drawn.
    ~LoginBrandBackdrop();
    LoginBrandBackdrop(const LoginBrandBackdrop&) = delete;
    LoginBrandBackdrop& operator=(const LoginBrandBackdrop&) = delete;

    // Starts drawing the backdrop for `shape` on a worker, unless it is drawn or being drawn already.
    void prepare(const LoginBackdropShape& shape);
    // Paints the parts of `region` (logical pixels of the panel) from the backdrop for `shape`: the one drawn
    // on the worker (waited for if not done yet), or one drawn now.
    void paint(QPainter& painter, const QRegion& region, const LoginBackdropShape& shape);

private:
    const QImage& image(const LoginBackdropShape& shape);

    QString logoPath_;
    std::unique_ptr<QSvgRenderer> logo_; // for the backdrops drawn here; read when the first one is
    LoginBackdropShape shape_;
    QImage image_;
    std::optional<LoginBackdropShape> pendingShape_;
    std::future<QImage> pending_; // its own logo renderer; waited for when dropped
};

} // namespace merovin
