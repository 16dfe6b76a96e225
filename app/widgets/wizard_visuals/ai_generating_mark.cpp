/*
 * Two fixed-size widgets that leave their drawing to `paintSweepMark`, one fed by an animation and
 * one with constant values. The animated mark owns no timer: the caller's controller triggers each
 * repaint, and the paint then reads the controller's current value.
 */
#include "app/widgets/wizard_visuals/ai_generating_mark.h"

#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/widgets/wizard_visuals/sweep_mark.h"

#include <QPainter>

namespace merovin {

AiGeneratingMark::AiGeneratingMark(QVariantAnimation* controller, QColor backdrop, QWidget* parent)
    : QWidget(parent), controller_(controller), backdrop_(backdrop)
{
    setObjectName(QStringLiteral("ai-generating-mark"));
    const int side = int(kWizardVisualsMetrics.aiMark);
    setFixedSize(side, side);
    // Without a controller nothing is connected and the mark stays a still picture at value 0.
    if (controller) {
        connect(controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
}

double AiGeneratingMark::value() const
{
    // The guarded pointer turns null when the controller is destroyed, so a later repaint falls
    // back to 0.
    return controller_ ? controller_->currentValue().toDouble() : 0;
}

void AiGeneratingMark::paintEvent(QPaintEvent*)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    QPainter painter(this);
    // Read once, so that ring turn and disc pulse belong to the same moment.
    const double v = value();
    paintSweepMark(painter, QRectF(rect()).center(), {m.aiMark, m.aiBackdrop, m.aiDisc, m.aiIcon, true, true},
                   backdrop_, v, aiMarkPulse(v));
}

DesignerMark::DesignerMark(QColor backdrop, QWidget* parent) : QWidget(parent), backdrop_(backdrop)
{
    setObjectName(QStringLiteral("designer-mark"));
    const int side = int(kWizardVisualsMetrics.designerMark);
    setFixedSize(side, side);
}

void DesignerMark::paintEvent(QPaintEvent*)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    QPainter painter(this);
    // Turn 0 and scale 1 keep it still; both flags off mean no glow, and the brush instead of
    // sparkles.
    paintSweepMark(painter, QRectF(rect()).center(),
                   {m.designerMark, m.designerBackdrop, m.designerDisc, m.designerIcon, false, false}, backdrop_, 0, 1);
}

} // namespace merovin
