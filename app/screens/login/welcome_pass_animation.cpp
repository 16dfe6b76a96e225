#include "app/screens/login/welcome_pass_animation.h"

#include "app/design/theme/welcome_pass_metrics.h"
#include "app/l10n/screen_texts.h"
#include "platform/os/animation_preference.h"

#include <QPainter>
#include <algorithm>

namespace merovin {

WelcomePassAnimation::WelcomePassAnimation(AnimationPreference& preference, Clock& clock, QWidget* parent)
    : QWidget(parent), preference_(preference), clock_(clock)
{
    setObjectName(QStringLiteral("welcome-pass-animation"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&preference_, &AnimationPreference::changed, this, [this] { follow(); });
    follow();
}

WelcomePassAnimation::WelcomePassAnimation(QWidget* parent)
    : WelcomePassAnimation(systemAnimationPreference(), Clock::instance(), parent)
{
}

void WelcomePassAnimation::follow()
{
    if (preference_.animationsDisabled()) {
        stop();
    } else {
        start();
    }
    update();
}

void WelcomePassAnimation::start()
{
    if (running_) {
        return;
    }
    running_ = true;
    startMs_.reset();
    stampsMs_.reset();
    frame_.reset();
    ticker_ = clock_.repeating(kWelcomePassMetrics.tickMs, [this] { tick(); });
}

void WelcomePassAnimation::beginEntrance()
{
    if (!running_ || startMs_) {
        return;
    }
    startMs_ = clock_.monotonicMs();
    pause_ = clock_.singleShot(kWelcomeEntranceMs, [this] {
        pause_ = clock_.singleShot(kWelcomePauseMs, [this] {
            if (isVisible()) {
                stampsMs_ = clock_.monotonicMs();
                ticker_ = clock_.repeating(kWelcomePassMetrics.tickMs, [this] { tick(); });
            }
        });
    });
}

void WelcomePassAnimation::stop()
{
    pause_.cancel();
    ticker_.cancel();
    running_ = false;
    startMs_.reset();
    stampsMs_.reset();
    frame_.reset();
}

void WelcomePassAnimation::tick()
{
    const WelcomeClocks next = clocks();
    if (frame_ && frame_->entrance >= 1 && next.entrance >= 1) {
        update(WelcomeCardLayers::changed(boxTransform(), devicePixelRatioF(), boxRect(), *frame_, next));
    } else {
        update();
    }
    frame_ = next;
    if (resting()) {
        ticker_.cancel(); // the frame asked for last is the resting one; the stamps start it again
    }
}

bool WelcomePassAnimation::resting() const
{
    if (!running_ || !startMs_) {
        return false;
    }
    const qint64 now = clock_.monotonicMs();
    std::optional<qint64> sinceStamps;
    if (stampsMs_) {
        sinceStamps = now - *stampsMs_;
    }
    return welcomeMotionRests(now - *startMs_, sinceStamps);
}

QTransform WelcomePassAnimation::boxTransform() const
{
    const WelcomePassMetrics& m = kWelcomePassMetrics;
    const double scale = std::min({1.0, width() / m.boxWidth, height() / m.boxHeight});
    QTransform transform;
    transform.translate(width() / 2.0, height() / 2.0);
    transform.scale(scale, scale);
    return transform;
}

WelcomeClocks WelcomePassAnimation::clocks() const
{
    if (!running_) {
        return WelcomeClocks::still();
    }
    if (!startMs_) {
        return welcomeClocksAt(0, std::nullopt);
    }
    const qint64 now = clock_.monotonicMs();
    std::optional<qint64> sinceStamps;
    if (stampsMs_) {
        sinceStamps = now - *stampsMs_;
    }
    return welcomeClocksAt(now - *startMs_, sinceStamps);
}

QRectF WelcomePassAnimation::boxRect()
{
    const WelcomePassMetrics& m = kWelcomePassMetrics;
    return {-m.boxWidth / 2, -m.boxHeight / 2, m.boxWidth, m.boxHeight};
}

WelcomePassTexts WelcomePassAnimation::texts() const
{
    const ScreenTexts t(this);
    return {t->welcomePassEventLabel(),      t->welcomePassEventTitle(),      t->welcomePassEventHolder(),
            t->welcomePassMembershipLabel(), t->welcomePassMembershipTitle(), t->welcomePassMembershipHolder(),
            t->welcomePassLoyaltyLabel(),    t->welcomePassLoyaltyTitle(),    t->welcomePassLoyaltyHolder(),
            t->welcomePassValidThru()};
}

void WelcomePassAnimation::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        texts_.reset();
        layers_.clear();
        update();
    }
}

void WelcomePassAnimation::paintEvent(QPaintEvent*)
{
    beginEntrance();
    if (!frame_) {
        frame_ = clocks();
    }
    if (frame_->entrance <= 0) {
        return; // the cards fade in from nothing: the entrance's first frame has none
    }
    if (!texts_) {
        texts_ = texts();
    }
    if (logo_.isNull()) {
        logo_ = welcomeCardLogo(QImage(QStringLiteral(":/login/merovin-logo.png")));
    }
    // The cards are drawn in the 470 × 300 box, scaled down to fit a smaller one; moving until they rest.
    QPainter painter(this);
    painter.setWorldTransform(boxTransform());
    if (frame_->entrance < 1) {
        paintWelcomePassHero(painter, boxRect(), *frame_, *texts_, logo_);
    } else {
        layers_.paint(painter, boxRect(), *frame_, *texts_, logo_);
    }
}

void WelcomePassAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

void WelcomePassAnimation::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

} // namespace merovin
