/*
 * Draws a numbered badge with an optional label and changes its state in place. The state picks
 * the badge's look, while the label flag decides the width, the tooltip and whether text is drawn.
 * show() is the way to change either after construction, as it also asks for a new layout and a
 * repaint.
 */
#include "app/screens/template_designer/designer_step_chip.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace merovin {
namespace {

QFont labelFont(bool current)
{
    return merovinFont(current ? kDesignerCurrentChipFont : kDesignerChipFont);
}

} // namespace

DesignerStepChip::DesignerStepChip(int number, const QString& label, State state, bool showLabel, QWidget* parent)
    : MerovinTapTarget(parent), number_(number), label_(label), state_(state), showLabel_(showLabel)
{
    setRadius(kDesignerMetrics.chipBadge / 2.0);
    setAccessibleName(label);
    // The tooltip stands in for the label only while the label is hidden.
    setToolTip(showLabel ? QString() : label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DesignerStepChip::show(State state, bool showLabel)
{
    // An unchanged chip skips the new layout and the repaint.
    if (state == state_ && showLabel == showLabel_) {
        return;
    }
    state_ = state;
    showLabel_ = showLabel;
    setToolTip(showLabel ? QString() : label_);
    // The size policy is Fixed, so the layout follows sizeHint(), which has just changed if the
    // label came or went.
    updateGeometry();
    update();
}

QSize DesignerStepChip::sizeHint() const
{
    const int badge = kDesignerMetrics.chipBadge;
    const int pad = kDesignerMetrics.chipPadding;
    // 22 + 2 * 4 gives 30 for the badge alone; a label adds a gap of 8 and its text width.
    int width = badge + 2 * pad;
    if (showLabel_) {
        // Measured in the current step's font whatever the state, so the chip keeps its width when
        // it becomes current and its neighbours do not shift.
        width += kDesignerMetrics.chipLabelGap + QFontMetrics(labelFont(true)).horizontalAdvance(label_);
    }
    return {width, badge + 2 * pad};
}

void DesignerStepChip::paintEvent(QPaintEvent* event)
{
    // The tap target paints first so that the badge and label lie on top of it.
    MerovinTapTarget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int pad = kDesignerMetrics.chipPadding;
    const QRectF badge(pad, (height() - kDesignerMetrics.chipBadge) / 2.0, kDesignerMetrics.chipBadge,
                       kDesignerMetrics.chipBadge);
    const bool current = state_ == State::current;
    if (state_ == State::ahead) {
        painter.setPen(QPen(palette::color(palette::kStrongLine), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The 1.5 pen is centred on the outline, so an inset of half that, 0.75, keeps the ring
        // inside the badge's bounds.
        painter.drawEllipse(badge.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
        QLinearGradient accent(badge.topLeft(), badge.topRight());
        accent.setColorAt(0, palette::color(palette::kAccent));
        accent.setColorAt(1, palette::color(palette::kWarmRed));
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? QBrush(accent) : QBrush(palette::withOpacity(palette::kAccent, 0.2)));
        painter.drawEllipse(badge);
    }
    if (state_ == State::done) {
        // Four pixels off each side leave a 14 pixel check mark in the 22 pixel badge.
        paintMerovinIcon(painter, badge.adjusted(4, 4, -4, -4), MerovinIcon::rounded(QStringLiteral("check")),
                         palette::color(palette::kAccent));
    } else {
        painter.setPen(current ? palette::color(palette::kWhite) : palette::color(palette::kMuted));
        painter.setFont(merovinFont(MerovinFontRole::captionBold));
        painter.drawText(badge, Qt::AlignCenter, QString::number(number_));
    }
    if (showLabel_) {
        // For a QRectF, right() is the left edge plus the width: 4 + 22 = 26, so the label starts
        // at 34.
        const QRectF text(badge.right() + kDesignerMetrics.chipLabelGap, 0, width() - badge.right(), height());
        // Asks the tap target instead of state_, so a chip drawn as ahead still gets the brighter
        // label while it is active.
        const bool reachable = isActive();
        painter.setPen(current     ? palette::color(palette::kWhite)
                       : reachable ? palette::color(palette::kLight)
                                   : palette::color(palette::kMuted));
        painter.setFont(labelFont(current));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label_);
    }
}

} // namespace merovin
