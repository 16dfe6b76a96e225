#include "app/screens/login/login_brand_backdrop.h"

#include "app/design/theme/merovin_palette.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRegion>
#include <QSvgRenderer>
#include <algorithm>
#include <chrono>
#include <system_error>

namespace merovin {

namespace {

// Device rows drawn at a time on a ground: a band this high is reused for the whole backdrop.
constexpr int kBandRows = 128;

// Draws the glow, the edge line and, where `logoToo`, the logo on `painter`, whose device holds the backdrop's
// logical rows from `top` on.
void drawLayers(QPainter& painter, const LoginBackdropShape& shape, QSvgRenderer& logo, int top, bool logoToo)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, -top);
    const int width = shape.size.width();
    const int height = shape.size.height();
    const QPointF centre(width / 2.0, height / 2.0);
    QRadialGradient glow(centre, std::max(width, height) * 0.55);
    glow.setColorAt(0, palette::withOpacity(palette::kAccent, 0.16));
    glow.setColorAt(1, palette::withOpacity(palette::kAccent, 0));
    painter.fillRect(QRect(QPoint(0, 0), shape.size), glow);
    painter.fillRect(QRectF(width - 1, 0, 1, height), palette::color(palette::kLine));
    if (logoToo) {
        logo.render(&painter, shape.logo);
    }
}

// Drawn straight into the format the panel's painter copies from, on any thread.
QImage drawBackdrop(const LoginBackdropShape& shape, QSvgRenderer& logo)
{
    const QSize pixels = (QSizeF(shape.size) * shape.ratio).toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    if (!shape.ground) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(shape.ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawLayers(painter, shape, logo, 0, true);
        painter.end();
        return image;
    }
    // Bands start on whole device rows only at a whole ratio; else one band holds it all.
    const int wholeRatio = int(shape.ratio);
    const int bandHeight = wholeRatio == shape.ratio ? std::max(1, kBandRows / wholeRatio) : shape.size.height();
    QImage band((QSizeF(shape.size.width(), bandHeight) * shape.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(shape.ratio);
    // Blended onto the ground band by band as the panel's paint would blend the whole: the same pixels, copied
    // from then on. The logo is drawn in the bands near it (a band's height around it) alone.
    QImage laid(pixels, QImage::Format_RGB32);
    laid.setDevicePixelRatio(shape.ratio);
    laid.fill(*shape.ground);
    QPainter onGround(&laid);
    const QRectF nearLogo = shape.logo.adjusted(0, -bandHeight, 0, bandHeight);
    for (int top = 0; top < shape.size.height(); top += bandHeight) {
        band.fill(Qt::transparent);
        QPainter painter(&band);
        drawLayers(painter, shape, logo, top, nearLogo.bottom() > top && nearLogo.top() < top + bandHeight);
        painter.end();
        onGround.drawImage(QPoint(0, top), band);
    }
    onGround.end();
    return laid;
}

} // namespace

LoginBrandBackdrop::LoginBrandBackdrop(QString logoPath) : logoPath_(std::move(logoPath))
{
}

LoginBrandBackdrop::~LoginBrandBackdrop() = default;

void LoginBrandBackdrop::prepare(const LoginBackdropShape& shape)
{
    if (shape.size.isEmpty() || (shape == shape_ && !image_.isNull()) || shape == pendingShape_) {
        return;
    }
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return; // one worker at a time: this shape is drawn at its paint
    }
    try {
        pending_ = std::async(std::launch::async, [shape, path = logoPath_] {
            QSvgRenderer logo(path); // a renderer of its own: they are not shared between threads
            return drawBackdrop(shape, logo);
        });
        pendingShape_ = shape;
    } catch (const std::system_error&) {
        // No thread to spare: the first paint draws it.
        pending_ = {};
        pendingShape_.reset();
    }
}

const QImage& LoginBrandBackdrop::image(const LoginBackdropShape& shape)
{
    if (pendingShape_ == shape) {
        image_ = pending_.get();
        shape_ = shape;
        pendingShape_.reset();
    } else if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        pending_ = {}; // drawn for a size the panel no longer has
        pendingShape_.reset();
    }
    if (shape_ != shape || image_.isNull()) {
        if (!logo_) {
            logo_ = std::make_unique<QSvgRenderer>(logoPath_);
        }
        image_ = drawBackdrop(shape, *logo_);
        shape_ = shape;
    }
    return image_;
}

void LoginBrandBackdrop::paint(QPainter& painter, const QRegion& region, const LoginBackdropShape& shape)
{
    const QImage& backdrop = image(shape);
    if (backdrop.isNull()) {
        return;
    }
    const qreal ratio = backdrop.devicePixelRatio();
    for (const QRect& part : region) {
        painter.drawImage(part, backdrop,
                          QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    }
}

} // namespace merovin
