#include "app/screens/login/welcome_pass_animation.h"

#include "app/design/theme/welcome_pass_metrics.h"
#include "app/l10n/screen_texts.h"
#include "platform/os/animation_preference.h"

#include <QPainter>
#include <algorithm>

namespace merovin {

WelcomePassAnimation::WelcomePassAnimation(AnimationPreference& preference, Clock& clock, QWidget* parent)
    : QWidget(parent), preference_(preference), clock_(clock), logo_(QStringLiteral(":/login/merovin-logo.png"))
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
    if (startMs_) {
        return;
    }
    startMs_ = clock_.monotonicMs();
    stampsMs_.reset();
    ticker_ = clock_.repeating(kWelcomePassMetrics.tickMs, [this] { update(); });
    pause_ = clock_.singleShot(kWelcomeEntranceMs, [this] {
        pause_ = clock_.singleShot(kWelcomePauseMs, [this] {
            if (isVisible()) {
                stampsMs_ = clock_.monotonicMs();
            }
        });
    });
}

void WelcomePassAnimation::stop()
{
    pause_.cancel();
    ticker_.cancel();
    startMs_.reset();
    stampsMs_.reset();
}

WelcomeClocks WelcomePassAnimation::clocks() const
{
    if (!startMs_) {
        return WelcomeClocks::still();
    }
    const qint64 now = clock_.monotonicMs();
    std::optional<qint64> sinceStamps;
    if (stampsMs_) {
        sinceStamps = now - *stampsMs_;
    }
    return welcomeClocksAt(now - *startMs_, sinceStamps);
}

WelcomePassTexts WelcomePassAnimation::texts() const
{
    const ScreenTexts t(this);
    return {t->welcomePassEventLabel(),      t->welcomePassEventTitle(),      t->welcomePassEventHolder(),
            t->welcomePassMembershipLabel(), t->welcomePassMembershipTitle(), t->welcomePassMembershipHolder(),
            t->welcomePassLoyaltyLabel(),    t->welcomePassLoyaltyTitle(),    t->welcomePassLoyaltyHolder(),
            t->welcomePassValidThru()};
}

void WelcomePassAnimation::paintEvent(QPaintEvent*)
{
    // The cards are drawn in the 470 × 300 box, scaled down to fit a smaller one.
    const WelcomePassMetrics& m = kWelcomePassMetrics;
    const double scale = std::min({1.0, width() / m.boxWidth, height() / m.boxHeight});
    QPainter painter(this);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    paintWelcomePassHero(painter, QRectF(-m.boxWidth / 2, -m.boxHeight / 2, m.boxWidth, m.boxHeight), clocks(), texts(),
                         logo_);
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
