/*
 * A press loads a camera feed in the background and, once it is there, opens the live page over
 * the button's window. setBusy brackets the load, so one press leads to one load. A location
 * without cameras and a load that gives no feed both end in the same message to onError_, if one
 * was given.
 */
#include "app/screens/cameras/entry_footage_button.h"

#include "app/design/theme/camera_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/camera_texts.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/screens/cameras/camera_live_page.h"
#include "app/widgets/cameras/camera_icons.h"

namespace merovin {

EntryFootageButton::EntryFootageButton(EntryFootage footage, OnError onError, CameraSessionSource cameras,
                                       QWidget* parent)
    : QToolButton(parent), footage_(std::move(footage)), onError_(std::move(onError)), cameras_(std::move(cameras))
{
    const CameraMetrics& m = kCameraMetrics;
    ensureCameraIcons();
    setObjectName(QStringLiteral("entry-footage"));
    setFixedSize(m.buttonSize, m.buttonSize);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    const QString tip = texts::cameras(*ScreenTexts(nullptr));
    setToolTip(tip);
    setAccessibleName(tip);
    setIcon(QIcon(merovinIconPixmap(MerovinIcon::filled(QStringLiteral("videocam")), m.iconSize,
                                    palette().color(QPalette::ButtonText), devicePixelRatioF())));
    setIconSize(QSize(m.iconSize, m.iconSize));
    // The spinner is in no layout, so resizeEvent centres it by hand.
    spinner_ = new MerovinLoader(m.tileLoaderSize, this);
    spinner_->hide();
    connect(this, &QToolButton::clicked, this, &EntryFootageButton::press);
}

void EntryFootageButton::resizeEvent(QResizeEvent*)
{
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

// Swaps the icon for the spinner and back. The icon is drawn anew on the way back, with the
// palette and pixel ratio of that moment.
void EntryFootageButton::setBusy(bool busy)
{
    busy_ = busy;
    setEnabled(!busy);
    spinner_->setVisible(busy);
    setIcon(busy ? QIcon()
                 : QIcon(merovinIconPixmap(MerovinIcon::filled(QStringLiteral("videocam")), kCameraMetrics.iconSize,
                                           palette().color(QPalette::ButtonText), devicePixelRatioF())));
}

void EntryFootageButton::press()
{
    if (busy_) {
        return;
    }
    const Location& location = footage_.location;
    if (!location.cameras) {
        if (onError_) {
            onError_(this, texts::camerasLoadFailed(*ScreenTexts(nullptr)));
        }
        return;
    }
    const CameraSession session = cameras_ ? cameras_() : CameraSession{};
    setBusy(true);
    // The work gets its own copies of the cameras and the session, so it doesn't read the button's
    // members while it runs.
    scope_.start([cameras = *location.cameras, session] { return CameraFeed::open(cameras, session, false); },
                 [this](const std::shared_ptr<CameraFeed>& feed) {
                     // Comes before the check for a feed, so the button can be pressed again after
                     // a failure too.
                     setBusy(false);
                     const Location& location = footage_.location;
                     if (!feed) {
                         if (onError_) {
                             onError_(this, texts::camerasLoadFailed(*ScreenTexts(nullptr)));
                         }
                         return;
                     }
                     // The start time makes the page open in playback rather than live, and the
                     // page runs on the feed's own clock. The cameras can be dereferenced here
                     // because press() checked them and footage_ doesn't change in between.
                     CameraLivePage::open(this,
                                          CameraLivePageOptions{feed, location.cameras->streams, footage_.cameraIndex,
                                                                footage_.startMs, location.name},
                                          feed->clock());
                 });
}

} // namespace merovin
