/*
 * Paints a round avatar that begins as an initial and changes to a photo. The constructor checks
 * and stores the address, the first show event spends it on one fetch, and a decodable result
 * fills photo_ and asks for a repaint; paintEvent chooses by photo_ alone.
 */
#include "app/widgets/account/account_avatar.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/navigation/context/app_context.h"
#include "app/providers/profile_photos.h"

#include <QPainter>
#include <QPainterPath>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function, which inside
// merovin would get the wrong name and fail to link.
static void initAccountResources()
{
    Q_INIT_RESOURCE(account_icons);
}

namespace merovin {

namespace {

// The initial's pixel size, as a share of the radius.

} // namespace

void ensureAccountResources()
{
    static const bool done = [] {
        initAccountResources();
        return true;
    }();
    Q_UNUSED(done);
}

AccountAvatar::AccountAvatar(const QString& photoUrl, const QString& initial, int radius, QWidget* parent)
    : AccountAvatar(photoUrl, initial, radius, AccountAvatarPhotoRule{}, parent)
{
}

AccountAvatar::AccountAvatar(const QString& photoUrl, const QString& initial, int radius, AccountAvatarPhotoRule rule,
                             QWidget* parent)
    : QWidget(parent), initial_(initial), radius_(radius), maxBytes_(rule.maxBytes)
{
    ensureAccountResources();
    setFixedSize(2 * radius, 2 * radius);
    setAttribute(Qt::WA_TranslucentBackground);
    const QUrl address(photoUrl.trimmed());
    // Other schemes, and an empty address, leave pendingPhoto_ unset, so no fetch starts and the
    // initial stays.
    const bool allowed =
        address.scheme() == QLatin1String("https") || (!rule.httpsOnly && address.scheme() == QLatin1String("http"));
    if (address.isValid() && allowed) {
        pendingPhoto_ = address;
    }
}

void AccountAvatar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!pendingPhoto_) {
        return;
    }
    const QUrl address = *pendingPhoto_;
    // Cleared before the context is looked up: a first show without a context or clients uses up
    // the request, and later shows do not retry.
    pendingPhoto_.reset();
    AppContext* context = AppContext::of(this);
    if (context == nullptr || !context->clients) {
        return;
    }
    const ProfilePhotos photos(context->clients);
    const std::optional<qint64> cap = maxBytes_;
    scope_.start([photos, address, cap] { return photos.fetch(address, cap); },
                 [this](QByteArray bytes) {
                     QPixmap image;
                     if (!bytes.isEmpty() && image.loadFromData(bytes)) {
                         photo_ = image;
                         update();
                     }
                 });
}

void AccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * radius_, 2 * radius_);
    painter.setPen(Qt::NoPen);
    // The disc is painted under the photo too, so transparent parts of a photo show the tint.
    painter.setBrush(palette::withOpacity(palette::kAccent, 0.15));
    painter.drawEllipse(circle);
    if (!photo_.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Scaled to cover, then centred. With radius 16, a 200 x 100 photo becomes 64 x 32 and is
        // drawn from x = -16; the clip cuts off the sides.
        const QPixmap scaled =
            photo_.scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap(QPointF((circle.width() - scaled.width()) / 2, (circle.height() - scaled.height()) / 2),
                           scaled);
        return;
    }
    painter.setPen(palette::color(palette::kAccent));
    painter.setFont(merovinFont(kAccountAvatarInitialFont, radius_));
    painter.drawText(circle, Qt::AlignCenter, initial_);
}

} // namespace merovin
