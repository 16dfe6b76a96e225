/*
 * Changes a status text with a cross-fade between two stacked widgets: the old text is copied to
 * the second one and fades out there while the status fades in with the new text. Each fade
 * animates the opacity of a graphics effect and deletes its animation at the end.
 */
#include "app/widgets/ai_connect/status_cross_fade.h"

#include "app/design/widgets/merovin_text.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace merovin {

namespace {

void fade(QWidget* widget, qreal from, qreal to, QEasingCurve curve, int fadeMs)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    // Installing an effect deletes the widget's previous one, so a fade still running loses its
    // target and stops.
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(fadeMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void crossFadeStatus(MerovinText* status, MerovinText* fading, const QString& text, int fadeMs)
{
    if (status->text() == text) {
        return;
    }
    if (!status->text().isEmpty()) {
        // The old text has to be copied before the status is overwritten below.
        fading->setText(status->text());
        fading->show();
        // The old text eases in on its way out, the new one eases out on its way in.
        fade(fading, 1.0, 0.0, QEasingCurve::InCubic, fadeMs);
        fade(status, 0.0, 1.0, QEasingCurve::OutCubic, fadeMs);
    }
    status->setText(text);
}

} // namespace merovin
