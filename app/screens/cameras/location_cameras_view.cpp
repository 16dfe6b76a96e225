/*
 * Shows one of three bodies for a location's cameras, depending on the state of a feed holder:
 * loading, grid or unavailable. The first show starts the load; from then on each change the
 * holder signals runs showFeed, which builds a fresh body and hands it to showBody to replace the
 * old one. A retry goes back to the holder and comes round through the same signal.
 */
#include "app/screens/cameras/location_cameras_view.h"

#include "app/design/theme/camera_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/camera_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/cameras/camera_feed_holder.h"
#include "app/screens/cameras/camera_live_page.h"
#include "app/widgets/cameras/camera_grid.h"
#include "app/widgets/cameras/camera_icons.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

LocationCamerasView::LocationCamerasView(Location location, CameraSessionSource cameras, QWidget* parent)
    : QWidget(parent), location_(std::move(location))
{
    ensureCameraIcons();
    setObjectName(QStringLiteral("location-cameras"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    // The holder reads location_.cameras, the member, since the parameter has already been moved
    // from.
    feed_ = new FinalHolder<CameraFeedHolder>(location_.cameras, std::move(cameras), this);
    // Connected before any load starts, as reload() waits for the first show, so no change is
    // missed.
    connect(feed_, &CameraFeedHolder::changed, this, &LocationCamerasView::showFeed);
}

void LocationCamerasView::showEvent(QShowEvent*)
{
    // Later shows, such as coming back to the tab, keep the body and feed already there.
    if (!started_) {
        started_ = true;
        feed_->reload();
    }
}

void LocationCamerasView::showBody(QWidget* body)
{
    // Later: the retry that asked for this is still inside the old body.
    if (QWidget* old = std::exchange(body_, body)) {
        // Deletion waits for the event loop; hiding takes the old body out of the layout's space
        // until then, so the two never share the view.
        old->hide();
        old->deleteLater();
    }
    layout()->addWidget(body);
}

void LocationCamerasView::showFeed()
{
    if (feed_->isLoading()) {
        auto* spinner = new QWidget;
        auto* centred = new QVBoxLayout(spinner);
        centred->addWidget(new MerovinLoader(kCameraMetrics.loaderSize), 0, Qt::AlignCenter);
        spinner->setObjectName(QStringLiteral("cameras-loading"));
        showBody(spinner);
        return;
    }
    const ScreenTexts t(nullptr);
    // A holder that is ready but has no value, or holds a null feed, ends up in the unavailable
    // view just like a failed load.
    const std::shared_ptr<CameraFeed> feed = feed_->isReady() && feed_->value() ? *feed_->value() : nullptr;
    if (feed) {
        Clock& clock = feed->clock();
        // Needs location_.cameras to be set whenever there is a feed. The copy is shared by the
        // grid and the tap handler.
        const std::vector<CameraStream> streams = location_.cameras->streams;
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("cameras-scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* grid = new CameraGrid(
            feed, streams,
            [this, feed, streams](const CameraStream& tapped) {
                // The page takes an index, not a stream. Grid and page get the same list, so a tap
                // on the third camera gives 2 and opens the page on that camera.
                const auto at = std::find(streams.begin(), streams.end(), tapped);
                CameraLivePage::open(this,
                                     CameraLivePageOptions{feed, streams, static_cast<int>(at - streams.begin()),
                                                           std::nullopt, location_.name},
                                     feed->clock());
            },
            clock);
        scroll->setWidget(grid);
        showBody(scroll);
        return;
    }
    auto* unavailable = new QWidget;
    unavailable->setObjectName(QStringLiteral("cameras-unavailable"));
    auto* column = new QVBoxLayout(unavailable);
    column->addStretch();
    column->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("videocam_off")),
                                          kCameraMetrics.unavailableIconSize, Qt::gray),
                      0, Qt::AlignHCenter);
    auto* text = new QLabel(texts::camerasLoadFailed(*t));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* retry = MerovinButton::secondary(
        texts::retry(*t), [this] { feed_->retry(); }, MerovinButtonSize::regular,
        MerovinIcon::outlined(QStringLiteral("refresh")));
    retry->setObjectName(QStringLiteral("cameras-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    showBody(unavailable);
}

} // namespace merovin
