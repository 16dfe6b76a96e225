#pragma once

#include "app/screens/login/welcome_card_layers.h"
#include "app/screens/login/welcome_pass_hero.h"
#include "platform/async/clock.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace merovin {

class AnimationPreference;

// Three sample passes that fade in, fan out and float, then fill the loyalty card's stamps and pulse the last,
// and rest: no frame is asked for while nothing moves. The still, finished picture while the system asks for
// no animations. The entrance starts with the first
// frame painted, so that it is seen from its start. Fills the box it is placed in.
class WelcomePassAnimation : public QWidget {
    Q_OBJECT
public:
    WelcomePassAnimation(AnimationPreference& preference, Clock& clock, QWidget* parent = nullptr);
    explicit WelcomePassAnimation(QWidget* parent = nullptr);

    bool isRunning() const { return running_; }
    // The clocks drawn now: the still picture while stopped.
    WelcomeClocks clocks() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void start();
    void stop();
    // Starts the entrance's clock at the first frame painted while running.
    void beginEntrance();
    // Asks for a repaint of what the clocks changed since the last frame; stops ticking once nothing moves.
    void tick();
    bool resting() const;
    // From the 470 × 300 box, centred and scaled down to fit, to the widget.
    QTransform boxTransform() const;
    static QRectF boxRect();
    WelcomePassTexts texts() const;

    AnimationPreference& preference_;
    Clock& clock_;
    QImage logo_; // tinted for the cards, read at the first frame that shows them
    std::optional<WelcomePassTexts> texts_;
    // The clocks of the frame asked for last; the still picture or the clocks at the next paint when none.
    std::optional<WelcomeClocks> frame_;
    WelcomeCardLayers layers_;
    bool running_ = false;
    std::optional<qint64> startMs_; // the first frame's time
    std::optional<qint64> stampsMs_;
    TimerHandle ticker_;
    TimerHandle pause_;
};

} // namespace merovin
