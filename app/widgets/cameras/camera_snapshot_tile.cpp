/*
 * Shows a camera's latest still and asks the feed for a new one at a fixed interval. Showing,
 * hiding and the shared activity signal all lead to one polling method, which stops the timer and
 * starts it again only if the tile may run. Each load takes a number, and its answer is used only
 * while that number is still the latest. Painting then picks between the picture, the failure
 * notice and the loader from what the loads left behind.
 */
#include "app/widgets/cameras/camera_snapshot_tile.h"

#include "app/design/theme/camera_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/camera_texts.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/widgets/cameras/camera_activity.h"
#include "app/widgets/cameras/camera_icons.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace merovin {

namespace {

const CameraMetrics& m()
{
    return kCameraMetrics;
}

} // namespace

CameraSnapshotTile::CameraSnapshotTile(std::shared_ptr<CameraFeed> feed, CameraStream stream,
                                       std::function<void()> onTap, qint64 refreshMs, Clock& clock, QWidget* parent)
    : QWidget(parent), feed_(std::move(feed)), stream_(std::move(stream)), onTap_(std::move(onTap)),
      refreshMs_(refreshMs), clock_(clock)
{
    ensureCameraIcons();
    setObjectName(QStringLiteral("camera-tile-") + stream_.id);
    setCursor(Qt::PointingHandCursor);
    setToolTip(stream_.label);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would not ask for the 16:9 height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    loader_ = new MerovinLoader(m().tileLoaderSize, this);
    connect(&CameraActivity::instance(), &CameraActivity::changed, this, &CameraSnapshotTile::poll);
}

CameraSnapshotTile::~CameraSnapshotTile()
{
    // Raising the number makes an answer still under way stale, so it would not touch the tile.
    timer_.cancel();
    ++requests_;
}

QSize CameraSnapshotTile::sizeHint() const
{
    return {320, 180};
}

void CameraSnapshotTile::showEvent(QShowEvent*)
{
    poll();
}

// Qt has already cleared the visible state when hide() leads here, so polling sees a hidden tile
// and only stops the timer.
void CameraSnapshotTile::hideEvent(QHideEvent*)
{
    poll();
}

void CameraSnapshotTile::poll()
{
    // Cancelling first keeps a single timer running, however often show events and activity
    // changes arrive.
    timer_.cancel();
    if (!isVisible() || !CameraActivity::instance().isActive()) {
        return;
    }
    // The first load is made at once, as the timer would bring one only after a full interval.
    load();
    timer_ = clock_.repeating(refreshMs_, [this] { load(); });
}

void CameraSnapshotTile::load()
{
    // When the feed is not ready yet, no number is used up and the tile keeps its look; the
    // running timer tries again at its next tick.
    if (!isVisible() || !feed_ || !feed_->isReady()) {
        return;
    }
    const int noted = ++requests_;
    // The task holds its own copies of the feed and the id, so it does not reach into the tile
    // while it runs.
    scope_.start([feed = feed_, id = stream_.id] { return feed->snapshot(id); },
                 [this, noted](const std::optional<QByteArray>& body) {
                     // Only the latest request may change the tile: if request 4 starts before 3
                     // has answered, the answer to 3 is dropped.
                     if (noted != requests_) {
                         return;
                     }
                     QImage decoded;
                     // Bytes that do not decode count as a failure, just like no body at all.
                     if (body && decoded.loadFromData(*body)) {
                         image_ = decoded;
                         // A failure after a good picture changes nothing, so the last still
                         // stays. The notice appears only while there has been no picture, and the
                         // first good one clears it.
                         failed_ = false;
                     } else if (image_.isNull()) {
                         failed_ = true;
                     }
                     update();
                 });
}

void CameraSnapshotTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the tile, so a press can be called off by dragging away before
    // letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

void CameraSnapshotTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip rounds the corners of everything painted below, the picture and the label band
    // included.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m().tileRadius, m().tileRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor::fromRgba(palette::kSchemeBackground));
    // The loader shows only until the first answer, be it a picture or a failure.
    loader_->setVisible(image_.isNull() && !failed_);
    loader_->move((width() - loader_->width()) / 2, (height() - loader_->height()) / 2);
    if (!image_.isNull()) {
        // The picture fills the tile and its overhang is cut evenly on both sides. A 640x480 still
        // in a 320x180 tile grows to 320x240 and starts at y = -30, losing 30 px at the top and
        // bottom.
        const QSize cover = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
        painter.drawImage(target, image_);
    } else if (failed_) {
        const int icon = m().tilePlaceholderIconSize;
        // The icon ends at the middle of the tile, and the text starts just below it.
        const QRectF iconRect((width() - icon) / 2.0, height() / 2.0 - icon, icon, icon);
        paintMerovinIcon(painter, iconRect, MerovinIcon::outlined(QStringLiteral("videocam_off")), Qt::gray);
        painter.setPen(Qt::gray);
        QFont font = painter.font();
        font.setPixelSize(m().tileTextSize);
        painter.setFont(font);
        painter.drawText(QRect(0, height() / 2 + m().barSpacing, width(), m().tileLabelHeight),
                         Qt::AlignHCenter | Qt::AlignTop, texts::cameraUnavailable(*ScreenTexts(nullptr)));
    }
    // The band is painted last, over picture and notice alike; its shade keeps the white label
    // readable on a bright still.
    const QRect band(0, height() - m().tileLabelHeight, width(), m().tileLabelHeight);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 180));
    painter.fillRect(band, shade);
    const int pad = m().tileLabelPadding;
    const int icon = m().tileIconSize;
    const QRect iconRect(width() - pad - icon, band.center().y() - icon / 2, icon, icon);
    paintMerovinIcon(painter, iconRect, MerovinIcon::filled(QStringLiteral("play_circle")), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(m().tileTextSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // One padding lies left of the text and one between it and the icon. At width 320, padding 8
    // and icon 24, the icon starts at 288 and the text runs from 8 for 272 px.
    const QRect text(pad, band.top(), iconRect.left() - 2 * pad, band.height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(stream_.label, Qt::ElideRight, text.width()));
}

} // namespace merovin
