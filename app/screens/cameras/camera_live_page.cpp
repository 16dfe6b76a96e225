#include "app/screens/cameras/camera_live_page.h"

#include "app/design/theme/camera_metrics.h"
#include "app/design/widgets/merovin_date_pickers.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/skeleton_date_format.h"
#include "app/l10n/texts/camera_texts.h"
#include "app/models/playback_start.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/screens/cameras/camera_page_dots.h"
#include "app/screens/cameras/camera_page_turn.h"
#include "app/screens/cameras/camera_still_view.h"
#include "app/screens/desktop/window_strip.h"
#include "app/widgets/cameras/camera_activity.h"
#include "app/widgets/cameras/camera_icons.h"
#include "app/widgets/cameras/camera_timeline.h"
#include "app/widgets/cameras/camera_video_view.h"
#include "platform/async/local_zone.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr qint64 kLiveThresholdMs = 5000;
constexpr qint64 kJumpMs = 10000;
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kHalfDayMs = 12LL * 60 * 60 * 1000;
constexpr qint64 kKeepMs = 30 * kDayMs;
constexpr qint64 kTodayListMaxAgeMs = 60000;
constexpr qint64 kJumpReloadMarginMs = 120000;

const CameraMetrics& m()
{
    return kCameraMetrics;
}

QToolButton* iconButton(const QString& name, const MerovinIcon& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(merovinIconPixmap(icon, m().iconSize, Qt::white, parent->devicePixelRatioF())));
    button->setIconSize(QSize(m().iconSize, m().iconSize));
    button->setFixedSize(m().buttonSize, m().buttonSize);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString badgeStyle(bool filled)
{
    const QColor red = QColor::fromRgba(m().liveRed);
    return QStringLiteral(
               "QPushButton, QLabel { color: white; font-weight: 600; border: 1px solid %1; border-radius: %2px;"
               " padding: 0 %3px; background: %4; }")
        .arg(red.name())
        .arg(m().badgeRadius)
        .arg(m().badgePadding)
        .arg(filled ? red.name() : QStringLiteral("transparent"));
}

// The page's background with the fading bars over it.
class Shade : public QWidget {
public:
    Shade(bool fromTop, QWidget* parent) : QWidget(parent), fromTop_(fromTop) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(fromTop_ ? 0 : 1, QColor(0, 0, 0, 190));
        shade.setColorAt(fromTop_ ? 1 : 0, QColor(0, 0, 0, 0));
        painter.fillRect(rect(), shade);
    }

private:
    bool fromTop_;
};

} // namespace

CameraLivePage* CameraLivePage::open(QWidget* context, CameraLivePageOptions options, Clock& clock)
{
    QWidget* window = context != nullptr ? context->window() : nullptr;
    if (window == nullptr || options.streams.empty() || !options.feed) {
        return nullptr;
    }
    auto* page = new CameraLivePage(window, std::move(options), clock);
    page->setGeometry(window->rect());
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

CameraLivePage::CameraLivePage(QWidget* window, CameraLivePageOptions options, Clock& clock)
    : QWidget(window), feed_(std::move(options.feed)), streams_(std::move(options.streams)),
      locationName_(std::move(options.locationName)), clock_(clock),
      current_(std::clamp(options.initialIndex, 0, static_cast<int>(streams_.size()) - 1)),
      live_(options.initialFromMs ? -1 : current_), nowMs_(clock.nowMs())
{
    ensureCameraIcons();
    setObjectName(QStringLiteral("camera-live-page"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#camera-live-page { background: black; } QLabel { color: white; }"
                                 " QToolButton { border: none; border-radius: %1px; }"
                                 " QToolButton:hover { background: rgba(255,255,255,40); }")
                      .arg(m().buttonSize / 2));
    setFocusPolicy(Qt::StrongFocus);
    window->installEventFilter(this);
    CameraActivity::instance().cover();
    covering_ = true;
    build();
    clockTimer_ = clock_.repeating(m().clockTickMs, [this] { tick(); });
    if (options.initialFromMs) {
        scrubTo(*options.initialFromMs);
    }
    updateView();
}

CameraLivePage::~CameraLivePage()
{
    clockTimer_.cancel();
    scope_.cancel();
    uncover();
}

void CameraLivePage::uncover()
{
    if (std::exchange(covering_, false)) {
        CameraActivity::instance().uncover();
    }
}

void CameraLivePage::close()
{
    clockTimer_.cancel();
    scope_.cancel();
    closing_ = true;
    delete std::exchange(video_, nullptr);
    uncover();
    emit closed();
    QWidget::close();
}

qint64 CameraLivePage::clockMs() const
{
    return from_ ? *from_ + positionMs_ : nowMs_;
}

void CameraLivePage::build()
{
    const ScreenTexts t(nullptr);
    still_ = new CameraStillView(this);

    topBar_ = new Shade(true, this);
    auto* top = new QHBoxLayout(topBar_);
    top->setContentsMargins(m().barPadding, m().barPadding, m().captionButtonsWidth, m().barPadding);
    top->setSpacing(m().barSpacing);
    back_ = iconButton(QStringLiteral("camera-back"), MerovinIcon::filled(QStringLiteral("arrow_back")), QString(),
                       topBar_);
    connect(back_, &QToolButton::clicked, this, &CameraLivePage::close);
    top->addWidget(back_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    title_ = new QLabel(topBar_);
    title_->setObjectName(QStringLiteral("camera-live-title"));
    QFont titleFont = title_->font();
    titleFont.setPixelSize(m().titleSize);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(title_);
    if (locationName_) {
        subtitle_ = new QLabel(*locationName_, topBar_);
        subtitle_->setObjectName(QStringLiteral("camera-live-location"));
        QFont small = subtitle_->font();
        small.setPixelSize(m().subtitleSize);
        subtitle_->setFont(small);
        subtitle_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,160);"));
        titles->addWidget(subtitle_);
    }
    top->addLayout(titles, 1);
    hdButton_ = new QPushButton(texts::cameraHd(*t), topBar_);
    hdButton_->setObjectName(QStringLiteral("camera-live-hd"));
    hdButton_->setCheckable(true);
    hdButton_->setFixedHeight(m().badgeHeight);
    hdButton_->setFocusPolicy(Qt::NoFocus);
    connect(hdButton_, &QPushButton::clicked, this, [this] {
        hd_ = !hd_;
        updateView();
    });
    top->addWidget(hdButton_);
    sound_ = iconButton(QStringLiteral("camera-live-sound"), MerovinIcon::filled(QStringLiteral("volume_up")),
                        texts::cameraMute(*t), topBar_);
    connect(sound_, &QToolButton::clicked, this, [this] {
        muted_ = !muted_;
        if (video_ != nullptr) {
            video_->setMuted(muted_);
        }
        updateView();
    });
    top->addWidget(sound_);
    liveBadge_ = new QLabel(QStringLiteral("\u25CF ") + texts::cameraLive(*t), topBar_);
    liveBadge_->setObjectName(QStringLiteral("camera-live-badge"));
    liveBadge_->setFixedHeight(m().badgeHeight);
    liveBadge_->setStyleSheet(badgeStyle(true));
    top->addWidget(liveBadge_);
    auto* captions = new WindowButtons(this);
    captions->setObjectName(QStringLiteral("camera-window-buttons"));

    previous_ = iconButton(QStringLiteral("camera-previous"), MerovinIcon::filled(QStringLiteral("chevron_left")),
                           texts::cameraPrevious(*t), this);
    previous_->setFixedSize(m().arrowSize, m().arrowSize);
    connect(previous_, &QToolButton::clicked, this, [this] { turnPage(-1); });
    next_ = iconButton(QStringLiteral("camera-next"), MerovinIcon::filled(QStringLiteral("chevron_right")),
                       texts::cameraNext(*t), this);
    next_->setFixedSize(m().arrowSize, m().arrowSize);
    connect(next_, &QToolButton::clicked, this, [this] { turnPage(1); });
    if (layoutDirection() == Qt::RightToLeft) {
        previous_->setIcon(QIcon(merovinIconPixmap(MerovinIcon::filled(QStringLiteral("chevron_right")), m().iconSize,
                                                   Qt::white, devicePixelRatioF())));
        next_->setIcon(QIcon(merovinIconPixmap(MerovinIcon::filled(QStringLiteral("chevron_left")), m().iconSize,
                                               Qt::white, devicePixelRatioF())));
    }

    bottom_ = new Shade(false, this);
    auto* bottom = new QVBoxLayout(bottom_);
    bottom->setContentsMargins(m().barPadding, m().barPadding, m().barPadding, 0);
    bottom->setSpacing(m().barSpacing);
    if (streams_.size() > 1) {
        dots_ = new CameraPageDots(static_cast<int>(streams_.size()), bottom_);
        bottom->addWidget(dots_, 0, Qt::AlignHCenter);
    }
    auto* controls = new QHBoxLayout;
    controls->setSpacing(m().barSpacing);
    day_ = new QToolButton(bottom_);
    day_->setObjectName(QStringLiteral("camera-day"));
    day_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    day_->setIcon(QIcon(merovinIconPixmap(MerovinIcon::outlined(QStringLiteral("calendar_today")), m().iconSize,
                                          Qt::white, devicePixelRatioF())));
    day_->setStyleSheet(QStringLiteral("color: white;"));
    day_->setFocusPolicy(Qt::NoFocus);
    connect(day_, &QToolButton::clicked, this, &CameraLivePage::pickDay);
    controls->addWidget(day_);
    controls->addStretch();
    back10_ = iconButton(QStringLiteral("camera-back-10"), MerovinIcon::filled(QStringLiteral("replay_10")),
                         texts::cameraBack10(*t), bottom_);
    connect(back10_, &QToolButton::clicked, this, [this] { jumpBy(-kJumpMs); });
    controls->addWidget(back10_);
    clockLabel_ = new QLabel(bottom_);
    clockLabel_->setObjectName(QStringLiteral("camera-clock"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(m().clockSize);
    clockLabel_->setFont(mono);
    controls->addWidget(clockLabel_);
    forward10_ = iconButton(QStringLiteral("camera-forward-10"), MerovinIcon::filled(QStringLiteral("forward_10")),
                            texts::cameraForward10(*t), bottom_);
    connect(forward10_, &QToolButton::clicked, this, [this] { jumpBy(kJumpMs); });
    controls->addWidget(forward10_);
    controls->addStretch();
    goLive_ = new QPushButton(texts::cameraLive(*t), bottom_);
    goLive_->setObjectName(QStringLiteral("camera-go-live"));
    goLive_->setIcon(QIcon(merovinIconPixmap(MerovinIcon::filled(QStringLiteral("skip_next")), m().iconSize,
                                             QColor::fromRgba(m().liveRed), devicePixelRatioF())));
    goLive_->setAccessibleName(texts::cameraLive(*t));
    goLive_->setFixedHeight(m().badgeHeight);
    goLive_->setStyleSheet(badgeStyle(false));
    goLive_->setFocusPolicy(Qt::NoFocus);
    connect(goLive_, &QPushButton::clicked, this, &CameraLivePage::goLive);
    controls->addWidget(goLive_);
    bottom->addLayout(controls);
    timeline_ = new CameraTimeline([this](qint64 time) { scrubTo(time); }, bottom_);
    bottom->addWidget(timeline_);
    placeOverlays();
}

void CameraLivePage::placeOverlays()
{
    if (still_ == nullptr) {
        return;
    }
    still_->setGeometry(rect());
    if (video_ != nullptr) {
        video_->setGeometry(rect());
    }
    if (turn_ != nullptr) {
        turn_->setGeometry(rect());
    }
    topBar_->setGeometry(0, 0, width(), m().topBarHeight);
    const int bottomHeight = bottom_->sizeHint().height();
    bottom_->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    if (auto* captions = findChild<WindowButtons*>(QStringLiteral("camera-window-buttons"))) {
        captions->adjustSize();
        captions->move(width() - captions->width(), 0);
        captions->raise();
    }
    const int y = (height() - m().arrowSize) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int startX = m().barPadding;
    const int endX = width() - m().barPadding - m().arrowSize;
    previous_->move(rtl ? endX : startX, y);
    next_->move(rtl ? startX : endX, y);
}

void CameraLivePage::resizeEvent(QResizeEvent*)
{
    placeOverlays();
}

bool CameraLivePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void CameraLivePage::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
        turnPage(rtl ? 1 : -1);
        break;
    case Qt::Key_Right:
        turnPage(rtl ? -1 : 1);
        break;
    case Qt::Key_J:
        jumpBy(-kJumpMs);
        break;
    case Qt::Key_L:
        if (from_) {
            jumpBy(kJumpMs);
        }
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CameraLivePage::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->position().toPoint();
    setFocus();
}

void CameraLivePage::mouseReleaseEvent(QMouseEvent* event)
{
    // A sideways swipe over the picture turns the page.
    const int dx = event->position().toPoint().x() - pressAt_.x();
    if (std::abs(dx) < width() / 6) {
        return;
    }
    const bool towardsNext = layoutDirection() == Qt::RightToLeft ? dx > 0 : dx < 0;
    turnPage(towardsNext ? 1 : -1);
}

void CameraLivePage::turnPage(int delta)
{
    const int target = current_ + delta;
    if (target < 0 || target >= static_cast<int>(streams_.size())) {
        return;
    }
    slideTo(target, delta > 0);
    onPageChanged(target);
}

void CameraLivePage::slideTo(int target, bool forward)
{
    // The picture as it stands (still, and video on top when it shows) slides out; the target's still in.
    QPixmap leaving(size() * devicePixelRatioF());
    leaving.setDevicePixelRatio(devicePixelRatioF());
    leaving.fill(Qt::black);
    still_->render(&leaving);
    if (video_ != nullptr && video_->isVisible()) {
        video_->render(&leaving);
    }
    if (turn_ != nullptr) {
        delete turn_.data();
    }
    const auto coming = stills_.constFind(stream(target).id);
    const bool towardsStart = forward != (layoutDirection() == Qt::RightToLeft);
    turn_ = new CameraPageTurn(leaving, coming != stills_.constEnd() && coming->has_value() ? **coming : QImage(),
                               towardsStart, m().pageAnimationMs, this);
    turn_->setGeometry(rect());
    turn_->stackUnder(topBar_);
    turn_->show();
}

void CameraLivePage::onPageChanged(int index)
{
    current_ = index;
    updateView();
    const std::optional<qint64> shown = from_ ? std::optional<qint64>(clockMs()) : std::nullopt;
    const qint64 pauseMs = m().pageTimerMs;
    pageWaits_.restart().start([this, pauseMs] { return clock_.sleep(pauseMs); },
                               [this, index, shown] {
                                   if (!shown) {
                                       live_ = index;
                                       updateView();
                                   } else {
                                       scrubTo(*shown);
                                   }
                               });
}

void CameraLivePage::scrubTo(qint64 timeMs)
{
    const int page = current_;
    pageWaits_.cancel();
    TaskScope& seek = seeks_.restart();
    if (clock_.nowMs() - timeMs < kLiveThresholdMs) {
        goLive();
        return;
    }
    const Completion<Spans> spans = spansFor(stream(page), timeMs);
    seek.start([spans] { return spans.wait(); },
               [this, page, timeMs](const Spans& list) {
                   if (current_ != page) {
                       return;
                   }
                   const std::optional<qint64> start = playbackStartFor(timeMs, list);
                   if (!start) {
                       goLive();
                       return;
                   }
                   from_ = start;
                   positionMs_ = 0;
                   live_ = page;
                   updateView();
               });
}

void CameraLivePage::goLive()
{
    pageWaits_.cancel();
    seeks_.cancel();
    from_.reset();
    positionMs_ = 0;
    live_ = current_;
    updateView();
}

void CameraLivePage::jumpBy(qint64 deltaMs)
{
    const qint64 target = clockMs() + deltaMs;
    const CameraStream& shown = stream(current_);
    const auto request = spanRequests_.constFind(spanKey(shown, target));
    if (request == spanRequests_.constEnd() || target > request->madeAtMs - kJumpReloadMarginMs) {
        const Completion<Spans> spans = spansFor(shown, target, true);
        seeks_.current().start([spans] { return spans.wait(); }, [this, target](const Spans&) { scrubTo(target); });
        return;
    }
    scrubTo(target);
}

QString CameraLivePage::spanKey(const CameraStream& shown, qint64 timeMs) const
{
    return shown.id + QLatin1Char('|') + LocalZone::current().calendarDay(timeMs).toString(Qt::ISODate);
}

Completion<CameraLivePage::Spans> CameraLivePage::spansFor(const CameraStream& shown, qint64 timeMs, bool reload)
{
    const LocalZone& zone = LocalZone::current();
    const QString key = spanKey(shown, timeMs);
    const qint64 now = clock_.nowMs();
    const QDate date = zone.calendarDay(timeMs);
    const auto found = spanRequests_.constFind(key);
    const bool stale = found != spanRequests_.constEnd() && date == zone.calendarDay(now) &&
                       now - found->madeAtMs > kTodayListMaxAgeMs;
    if (found != spanRequests_.constEnd() && !reload && !stale) {
        return found->done;
    }
    SpanRequest request{Completion<Spans>(), now};
    spanRequests_.insert(key, request);
    const qint64 dayStart = zone.startOfDayMs(date);
    const qint64 from = dayStart - kHalfDayMs;
    const qint64 to = std::min(dayStart + 3 * kHalfDayMs, now);
    scope_.start([feed = feed_, shown, from, to] { return feed->recordings(shown, from, to); },
                 [this, key, done = request.done](const Spans& list) {
                     spanResults_.insert(key, list);
                     Completion<Spans> finished = done;
                     finished.complete(list);
                     updateView();
                 });
    return request.done;
}

void CameraLivePage::onPosition(qint64 positionMs)
{
    if (!from_) {
        return;
    }
    if (positionMs / 1000 != positionMs_ / 1000) {
        positionMs_ = positionMs;
        updateView();
    }
}

void CameraLivePage::fetchStill(const CameraStream& shown)
{
    if (stills_.contains(shown.id)) {
        return;
    }
    stills_.insert(shown.id, std::nullopt);
    scope_.start([feed = feed_, id = shown.id] { return feed->snapshot(id); },
                 [this, id = shown.id](const std::optional<QByteArray>& body) {
                     QImage image;
                     if (body && image.loadFromData(*body)) {
                         stills_.insert(id, image);
                         updateView();
                     }
                 });
}

void CameraLivePage::pickDay()
{
    const LocalZone& zone = LocalZone::current();
    const qint64 now = clock_.nowMs();
    const QDateTime shown = zone.toLocal(clockMs());
    const QDate first = zone.calendarDay(now - kKeepMs);
    const QDate last = zone.calendarDay(now);
    scope_.start(
        [this, initial = shown.date(), first, last] { return showMerovinDatePicker(this, initial, first, last); },
        [this, time = shown.time()](const std::optional<QDate>& picked) {
            if (!picked) {
                return;
            }
            const LocalZone& local = LocalZone::current();
            qint64 at = QDateTime(*picked, time, local.zone()).toMSecsSinceEpoch();
            const qint64 current = clock_.nowMs();
            if (at > current) {
                at = current - 60000;
            }
            scrubTo(at);
        });
}

void CameraLivePage::tick()
{
    nowMs_ = clock_.nowMs();
    updateView();
}

void CameraLivePage::updateView()
{
    if (closing_) {
        return;
    }
    const ScreenTexts t(nullptr);
    const CameraStream& shown = stream(current_);
    const bool playing = from_.has_value();
    const qint64 clock = clockMs();
    spansFor(shown, clock);
    fetchStill(shown);

    title_->setText(title_->width() > 0 ? title_->fontMetrics().elidedText(shown.label, Qt::ElideRight, title_->width())
                                        : shown.label);
    title_->setToolTip(shown.label);
    hdButton_->setVisible(!playing);
    hdButton_->setChecked(hd_);
    hdButton_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: 1px solid white; border-radius: %2px; padding: 0 %3px;"
                       " background: %4; font-weight: 600; }")
            .arg(hd_ ? QStringLiteral("black") : QStringLiteral("white"))
            .arg(m().badgeRadius)
            .arg(m().badgePadding)
            .arg(hd_ ? QStringLiteral("white") : QStringLiteral("transparent")));
    sound_->setIcon(QIcon(
        merovinIconPixmap(MerovinIcon::filled(muted_ ? QStringLiteral("volume_off") : QStringLiteral("volume_up")),
                          m().iconSize, Qt::white, devicePixelRatioF())));
    sound_->setToolTip(muted_ ? texts::cameraUnmute(*t) : texts::cameraMute(*t));
    sound_->setAccessibleName(sound_->toolTip());
    liveBadge_->setVisible(!playing);
    previous_->setVisible(current_ > 0);
    next_->setVisible(current_ + 1 < static_cast<int>(streams_.size()));
    if (dots_ != nullptr) {
        dots_->setCurrent(current_);
    }
    const LocalZone& zone = LocalZone::current();
    day_->setText(formatSkeleton(QStringLiteral("MMMd"), clock, zone.zone(), AppL10n::locale()));
    clockLabel_->setText(formatSkeleton(QStringLiteral("Hms"), clock, zone.zone(), AppL10n::locale()));
    forward10_->setEnabled(playing);
    goLive_->setVisible(playing);
    const auto spans = spanResults_.constFind(spanKey(shown, clock));
    timeline_->setState(clock, nowMs_, nowMs_ - kKeepMs,
                        spans == spanResults_.constEnd() ? std::nullopt : spans.value());

    const auto still = stills_.constFind(shown.id);
    still_->setImage(still != stills_.constEnd() && still->has_value() ? **still : QImage());

    // The one video: on page `live_`, replaced whenever its stream, HD choice or start changes.
    if (live_ < 0) {
        delete std::exchange(video_, nullptr);
    } else {
        const CameraStream& running = stream(live_);
        const QString identity = CameraVideoView::identityOf(running.id, hd_, from_);
        if (video_ == nullptr || video_->identity() != identity) {
            delete std::exchange(video_, nullptr);
            video_ = new CameraVideoView(feed_, running, hd_, muted_, from_, this);
            connect(video_, &CameraVideoView::positionChanged, this, &CameraLivePage::onPosition);
            video_->setGeometry(rect());
            video_->stackUnder(turn_ != nullptr ? static_cast<QWidget*>(turn_.data()) : topBar_);
            still_->stackUnder(video_);
        }
        video_->setVisible(live_ == current_);
    }
    topBar_->raise();
    bottom_->raise();
    previous_->raise();
    next_->raise();
    placeOverlays();
}

} // namespace merovin
