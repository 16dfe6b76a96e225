/*
 * Paints a full-width button whose look follows from whether it has a tap action. There is no
 * separate enabled flag: setAction stores the action in the base class, and paintEvent reads onTap
 * to choose the gradient or the flat track colour. Each setter asks for a repaint, since the
 * painting is done wholly here and the base class paintEvent is not called.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace merovin {

WizardGradientButton::WizardGradientButton(const QString& label, std::function<void()> action, QWidget* parent)
    : MerovinTapTarget(parent), label_(label)
{
    setFixedHeight(kWizardMetrics.buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setRadius(kWizardMetrics.buttonRadius);
    setHoverFill(Qt::transparent);
    setAccessibleName(label);
    setAction(std::move(action));
}

// An empty function is valid and gives the disabled look; passing a real one later brings the
// gradient back without rebuilding the button.
void WizardGradientButton::setAction(std::function<void()> action)
{
    setOnTap(std::move(action));
    update();
}

void WizardGradientButton::setLabel(const QString& label)
{
    label_ = label;
    setAccessibleName(label);
    update();
}

QSize WizardGradientButton::sizeHint() const
{
    // The width is only a preference, as the horizontal policy is Expanding; a height of 50 would
    // suggest 200 by 50.
    return {kWizardMetrics.buttonHeight * 4, kWizardMetrics.buttonHeight};
}

void WizardGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kWizardMetrics.buttonRadius, kWizardMetrics.buttonRadius);
    const bool active = static_cast<bool>(onTap);
    if (active) {
        QLinearGradient fill(rect().topLeft(), rect().topRight());
        fill.setColorAt(0, palette::color(wizard_colors::kGradientStart));
        fill.setColorAt(1, palette::color(wizard_colors::kGradientEnd));
        painter.fillPath(shape, fill);
        // The darker layer lies over the gradient and under the label, so the text keeps its full
        // white.
        if (pressed()) {
            painter.fillPath(shape, palette::withOpacity(palette::kBlack, 0.12));
        }
    } else {
        painter.fillPath(shape, palette::color(wizard_colors::kTrack));
    }
    painter.setFont(merovinFont(MerovinFontRole::subtitleBold));
    painter.setPen(active ? palette::color(palette::kWhite) : palette::color(wizard_colors::kDisabledLabel));
    painter.drawText(rect(), Qt::AlignCenter, label_);
}

} // namespace merovin
