#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/theme/merovin_toast_metrics.h"
#include "platform/async/clock.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace merovin {

enum class MerovinToastTone { info, success, warning, error };

struct MerovinToastOptions {
    std::optional<QString> title;
    MerovinToastTone tone = MerovinToastTone::info;
    std::optional<int> durationMs; // none: 4 s
    bool busy = false;
    bool dismissible = true;
    // The card's own colour instead of the tone's.
    std::optional<QColor> background;
    // An action in white that closes the toast; with one the toast stays until it is closed.
    QString actionLabel;
    // The object name of the toast view.
    QString key;
    // Waits for the toast showing now to go instead of replacing it (the snack bars' queue).
    bool queued = false;
};

// Closes the toast it was returned for; does nothing once that toast has gone.
class MerovinToastHandle {
public:
    MerovinToastHandle() = default;
    explicit MerovinToastHandle(std::function<void()> close) : close_(std::move(close)) {}
    void close() const
    {
        if (close_) {
            close_();
        }
    }

private:
    std::function<void()> close_;
};

// Fade time of the toasts (tests set 0); their countdown runs on the process-wide Clock.
struct MerovinToastTiming {
    int fadeMs = 180;
};
void setMerovinToastTiming(const MerovinToastTiming& timing);
MerovinToastTiming merovinToastTiming();

// Shows a toast over the context's window: inside the desktop scope the overlay toast (one at a time,
// paused while hovered), elsewhere a snack bar. A queued one shows once those before it have gone; its
// handle then does nothing.
MerovinToastHandle showMerovinToast(QWidget* context, const QString& message, const MerovinToastOptions& options = {});

// The toast view (the card at the bottom centre of the window).
class MerovinToastView : public QWidget {
    Q_OBJECT
public:
    MerovinToastView(const QString& message, const MerovinToastOptions& options, bool desktop);

    void dismiss();
    // Asks for removal at once, without the fade (removeNow).
    void removeAtOnce();
    // Advances the shown time by one tick (100 ms) unless paused or dismissed.
    void tick();
    void pause();
    void resume();
    int elapsedMs() const { return elapsed_; }
    int limitMs() const { return limit_; }
    bool paused() const { return paused_; }
    bool dismissed() const { return dismissed_; }
    MerovinToastTone tone() const { return options_.tone; }
    qreal offsetY() const { return offsetY_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void removeNow();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void setProgress(qreal t);

    MerovinToastOptions options_;
    bool desktop_;
    TimerHandle ticker_;
    QVariantAnimation* animation_;
    QGraphicsOpacityEffect* opacity_;
    int elapsed_ = 0;
    int limit_;
    bool dismissed_ = false;
    bool paused_ = false;
    qreal offsetY_ = kToastMetrics.riseOffset;
};

} // namespace merovin
