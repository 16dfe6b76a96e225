/*
 * Draws scroll bars, combo boxes and check boxes from the kit's metrics and palette and leaves
 * other controls to Fusion. Plain functions work out the parts of a control from its style option,
 * and the paint functions and the style's subControlRect both start from them. Sizes, hints and
 * drawing that the overrides do not handle go on to QProxyStyle. Installing sets the application's
 * style first and then its palette.
 */
#include "app/design/theme/merovin_style.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_native_control_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_picker_field_metrics.h"
#include "app/design/theme/merovin_scroll_bar_metrics.h"

namespace merovin {

using namespace palette;

namespace {

// The handle's place along a bar of `length`: at least the minimum length, in proportion to the page.
std::pair<int, int> handleSpan(const QStyleOptionSlider& bar, int length)
{
    // The handle takes the share pageStep / (range + pageStep) of the bar. With length 200, values
    // 0 to 300 and a page of 100 it is 200 * 100 / 400 = 50 long, and at position 150 it starts at
    // 75, the middle of the 150 left to travel. The 64-bit arithmetic keeps wide ranges from
    // overflowing. An empty range gives a handle of full length at 0.
    const MerovinScrollBarMetrics& m = kScrollBarMetrics;
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int size = length;
    if (range > 0) {
        size = static_cast<int>(qint64(length) * bar.pageStep / (range + bar.pageStep));
        // The inner qMin keeps the lower bound from passing the upper one on a bar shorter than
        // the minimum: a bar of 16 gets a handle of 16, not 24.
        size = qBound(qMin(m.handleMinLength, length), size, length);
    }
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - size, bar.upsideDown);
    return {start, size};
}

// The part before the handle, the handle and the part after it fill the length without gap or
// overlap: for a length of 200 with the handle at 75 and 50 long they are 0 to 75, 75 to 125 and
// 125 to 200. Parts that the kit lacks get an empty rectangle, so no click can land on them.
QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part)
{
    const QRect r = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const auto [start, size] = handleSpan(bar, length);
    const auto along = [&](int from, int extent) {
        return horizontal ? QRect(r.left() + from, r.top(), extent, r.height())
                          : QRect(r.left(), r.top() + from, r.width(), extent);
    };
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        return along(start, size);
    case QStyle::SC_ScrollBarGroove:
        return r;
    case QStyle::SC_ScrollBarSubPage:
        return along(0, start);
    case QStyle::SC_ScrollBarAddPage:
        return along(start + size, length - start - size);
    default: // no arrow buttons, no first and last buttons
        return {};
    }
}

QRect comboPart(const QStyleOptionComboBox& combo, QStyle::SubControl part)
{
    const MerovinComboMetrics& m = kComboMetrics;
    const QRect r = combo.rect;
    switch (part) {
    case QStyle::SC_ComboBoxArrow:
        // QRect::right() is the last column inside the box, hence the + 1: in a box from 0 with
        // width 100 it is 99, and an arrow slot of 30 would start at 70.
        return QRect(r.right() - m.arrowBox + 1, r.top(), m.arrowBox, r.height());
    case QStyle::SC_ComboBoxEditField:
        return r.adjusted(m.padX, m.padY / 2, -m.arrowBox, -m.padY / 2);
    default: // the frame and the list's anchor
        return r;
    }
}

void paintChevron(QPainter* painter, const QRect& slot, const QColor& ink)
{
    const MerovinComboMetrics& m = kComboMetrics;
    // The expand-more chevron of a 24-unit icon, scaled to the chevron size.
    const qreal unit = m.chevron / 24.0;
    // QRect::center() gives whole pixel coordinates; the added half moves the origin to the middle
    // of that pixel.
    const QPointF origin(slot.center().x() - m.chevron / 2.0 + 0.5, slot.center().y() - m.chevron / 2.0 + 0.5);
    QPen pen(ink, m.chevronStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Both arms run 4.6 units across and 4.6 down, so they keep 45 degrees at any chevron size.
    painter->drawPolyline(QPolygonF(
        {origin + QPointF(7.4, 9.6) * unit, origin + QPointF(12, 14.2) * unit, origin + QPointF(16.6, 9.6) * unit}));
}

void paintCombo(const QStyleOptionComboBox& combo, QPainter* painter)
{
    const MerovinComboMetrics& m = kComboMetrics;
    const bool enabled = combo.state & QStyle::State_Enabled;
    // A disabled box shows neither focus nor hover, and focus wins when both apply.
    const bool focused = enabled && (combo.state & QStyle::State_HasFocus);
    const bool hovered = enabled && (combo.state & QStyle::State_MouseOver);
    const qreal outline = focused ? m.focusedOutline : m.outline;
    QColor border = color(kLine);
    if (focused) {
        border = color(kAccent);
    } else if (hovered) {
        border = color(kStrongLine);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled) {
        painter->setOpacity(kDimmedOpacity);
    }
    // A pen is centred on its path, so the box shrinks by half the outline to keep the whole
    // stroke inside the control. The thicker or thinner focus outline thus never spills over the
    // edge.
    const QRectF box = QRectF(combo.rect).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    painter->setPen(QPen(border, outline));
    painter->setBrush(color(kLine));
    painter->drawRoundedRect(box, m.radius, m.radius);
    paintChevron(painter, comboPart(combo, QStyle::SC_ComboBoxArrow), color(kSecondary));
    painter->restore();
}

void paintScrollBar(const QStyleOptionSlider& bar, QPainter* painter)
{
    const MerovinScrollBarMetrics& m = kScrollBarMetrics;
    if (bar.maximum <= bar.minimum) {
        return; // nothing to scroll: a clear track
    }
    const bool onHandle = bar.activeSubControls & QStyle::SC_ScrollBarSlider;
    // The handle lights up only when it is itself the active part, not when the pointer is over
    // the bare track.
    const bool hot = onHandle && (bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color(hot ? m.handleHover : m.handle));
    painter->drawRoundedRect(QRectF(scrollBarPart(bar, QStyle::SC_ScrollBarSlider)), m.handleRadius, m.handleRadius);
    painter->restore();
}

} // namespace

void paintMerovinCheckBox(QPainter* painter, const QRectF& area, Qt::CheckState state)
{
    const MerovinCheckboxMetrics& m = kCheckboxMetrics;
    const MerovinTickMetrics& t = kTickMetrics;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The box is the largest square centred in the area: an area of 24 by 18 gives an 18 pixel
    // square with 3 pixels free on either side.
    const qreal side = qMin(area.width(), area.height());
    const QRectF square(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const bool marked = state != Qt::Unchecked;
    const qreal half = m.border / 2;
    painter->setPen(marked ? QPen(Qt::NoPen) : QPen(color(kStrongLine), m.border));
    painter->setBrush(marked ? color(kAccent) : QColor(Qt::transparent));
    painter->drawRoundedRect(square.adjusted(half, half, -half, -half), m.radius, m.radius);
    if (marked) {
        QPen pen(Qt::white, m.tick);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        // The mark's points are given in a square of t.box units. The painter moves to the corner
        // first, while its units are still pixels, and then scales; in the other order the offset
        // would be scaled too. The scale also applies to the pen, so the mark grows in thickness
        // with the box.
        painter->translate(square.topLeft());
        painter->scale(side / t.box, side / t.box);
        if (state == Qt::Checked) {
            painter->drawPolyline(t.tick, 3);
        } else {
            painter->drawPolyline(t.dash, 2);
        }
    }
    painter->restore();
}

// QProxyStyle takes ownership of the Fusion style passed to it.
MerovinStyle::MerovinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("merovin"));
}

// The check box size and label spacing come from the same metrics as the kit's own check box rows,
// so both keep one look.
int MerovinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarMetrics.thickness;
    case PM_ScrollBarSliderMin:
        return kScrollBarMetrics.handleMinLength;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckboxMetrics.box;
    case PM_CheckBoxLabelSpacing:
        return kCheckboxMetrics.gap;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int MerovinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
        return 0; // a list under the box, in the combo's own palette, not a menu in the default one
    case SH_ComboBox_PopupFrameStyle:
        return QFrame::StyledPanel | QFrame::Plain;
    case SH_ScrollBar_ContextMenu:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect MerovinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                   const QWidget* widget) const
{
    // The part functions count from the left; visualRect mirrors their result for right-to-left
    // layouts. An option of another type fails the cast and falls through to Fusion.
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            return visualRect(bar->direction, bar->rect, scrollBarPart(*bar, sub));
        }
    }
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            return visualRect(combo->direction, combo->rect, comboPart(*combo, sub));
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QSize MerovinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    if (type == CT_ComboBox) {
        const MerovinComboMetrics& m = kComboMetrics;
        // The added width is what comboPart takes away again for the edit field, padX on the left
        // and arrowBox on the right, so the text keeps its full measured width. Change the two
        // together.
        return {size.width() + m.padX + m.arrowBox, qMax(m.minHeight, size.height() + 2 * m.padY)};
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void MerovinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            paintScrollBar(*bar, painter);
            return;
        }
    }
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            paintCombo(*combo, painter);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void MerovinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck) {
        Qt::CheckState state = Qt::Unchecked;
        if (option->state & State_On) {
            state = Qt::Checked;
        } else if (option->state & State_NoChange) {
            state = Qt::PartiallyChecked;
        }
        // The dimming is set outside paintMerovinCheckBox, whose own save and restore would not
        // undo it, so this pair keeps it from leaking into the next drawing.
        painter->save();
        if (!(option->state & State_Enabled)) {
            painter->setOpacity(kDimmedOpacity);
        }
        paintMerovinCheckBox(painter, QRectF(option->rect), state);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MerovinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr) {
        widget->setAttribute(Qt::WA_Hover); // the handle and the box light up under the pointer
    }
}

void installMerovinStyle(const MerovinTheme& theme)
{
    // Without an application, or with one that has no widgets, there is no style to set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // QApplication takes ownership of the new style. One already in place is kept, while a call
    // with a different theme still replaces the palette below.
    if (qobject_cast<MerovinStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new MerovinStyle);
    }
    // Windows of their own (popups, dialogs, tooltips) and widgets with a style sheet, which do not
    // inherit the themed scope's palette, start from this one.
    const QPalette palette = merovinPaletteOf(theme);
    // Setting a palette notifies the application's widgets, so an equal one is skipped.
    if (QApplication::palette() != palette) {
        QApplication::setPalette(palette);
    }
}

} // namespace merovin
