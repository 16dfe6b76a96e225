/*
 * Paints every saturation and value of one hue by stacking gradients, and turns pointer positions
 * into colours. The colour is held in HSV form so that the hue outlasts positions where it cannot
 * be seen. A press or drag stores the new colour and repaints before reporting it; `setColor` only
 * stores and repaints.
 */
#include "app/widgets/wizard_visuals/hsv_saturation_value_field.h"

#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/widgets/wizard_visuals/hsv_hue_bar.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace merovin {

HsvSaturationValueField::HsvSaturationValueField(QColor color, std::function<void(QColor)> onChange, double height,
                                                 QWidget* parent)
    : QWidget(parent), color_(color.toHsv()), onChange_(std::move(onChange))
{
    setObjectName(QStringLiteral("hsv-saturation-value-field"));
    setFixedHeight(int(std::lround(height)));
}

void HsvSaturationValueField::setColor(const QColor& color)
{
    color_ = color.toHsv();
    update();
}

void HsvSaturationValueField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = kWizardVisualsMetrics.fieldRadius;
    QPainterPath shape;
    shape.addRoundedRect(rect(), radius, radius);
    painter.setClipPath(shape);
    // Greys have no hue and report -1, which is raised to 0, so they show a red field.
    painter.fillRect(rect(), QColor::fromHsvF(std::max(0.f, color_.hsvHueF()), 1, 1));
    QLinearGradient white(0, 0, width(), 0);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    // White fades out to the right, then black fades in downwards; the order matters. Red at the
    // centre becomes (255, 128, 128), then about (128, 64, 64): saturation 0.5 and value 0.5, as
    // the pointer rule gives there.
    painter.fillRect(rect(), white);
    QLinearGradient black(0, 0, 0, height());
    black.setColorAt(0, QColor(0, 0, 0, 0));
    black.setColorAt(1, Qt::black);
    painter.fillRect(rect(), black);
    // Ends the rounded clip so that the thumb is not cut off in the corners.
    painter.setClipping(false);
    paintPickerThumb(painter, saturationValueThumb(color_, size()));
}

void HsvSaturationValueField::mousePressEvent(QMouseEvent* event)
{
    color_ = saturationValueAtPointer(color_, event->position(), size());
    update();
    if (onChange_) {
        onChange_(color_);
    }
}

void HsvSaturationValueField::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        mousePressEvent(event);
    }
}

} // namespace merovin
