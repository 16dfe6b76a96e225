/*
 * Draws the frame around an input editor: fill, outline, a label that rests in the box or floats
 * on its top edge, and a helper or error text below. merovinFieldDecoration gathers a field's
 * texts, icon and suffix into the value the frame keeps. Focus changes reach the frame through an
 * event filter on the editor; they and the setters store state and request a repaint. paintEvent
 * then works out label and outline from that state.
 */
#include "app/design/widgets/merovin_field_decoration.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinFieldDecoration merovinFieldDecoration(const std::optional<QString>& label, const MerovinFieldDecorationArgs& a)
{
    MerovinFieldDecoration d;
    // A field without a label stays without one, even when required; a required "Name" becomes
    // "Name *".
    if (label) {
        d.label = a.required ? *label + " *" : *label;
    }
    d.hint = a.hint;
    d.helper = a.helper;
    d.errorText = a.errorText;
    d.invalid = a.invalid;
    d.prefixIcon = a.prefixIcon;
    d.suffix = a.suffix;
    return d;
}

// Disabled is tested first and hides both error and focus. After that an error chooses the colour
// and focus the width, so a focused field with an error gets kError at focusedOutline.
MerovinFieldOutline merovinFieldOutline(const MerovinFieldDecoration& d, bool enabled, bool focused)
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    if (!enabled) {
        return {color(kLine), m.outline};
    }
    const bool red = d.invalid || !d.errorText.isEmpty();
    if (focused) {
        return {color(red ? kError : kAccent), m.focusedOutline};
    }
    return {color(red ? kError : kLine), m.outline};
}

MerovinInputFrame::Look MerovinInputFrame::fieldLook()
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    return {color(kLine), m.fieldRadius, color(kLine), m.fieldPadX, m.fieldPadY, color(kSecondary), m.fieldPrefix};
}

MerovinInputFrame::Look MerovinInputFrame::searchLook()
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    return {color(kSurface), m.searchRadius,    color(kLine),  m.searchPadX,
            m.searchPadY,    color(kSecondary), m.searchPrefix};
}

MerovinInputFrame::MerovinInputFrame(QWidget* editor, const MerovinFieldDecoration& decoration, const Look& look,
                                     QWidget* parent)
    : QWidget(parent), editor_(editor), decoration_(decoration), look_(look)
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    // Room above the box for the floating label, which sits on the top edge.
    column->setContentsMargins(0, decoration.label ? m.floatingLabelRoom : 0, 0, 0);
    column->setSpacing(0);
    box_ = new QWidget;
    box_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    row_ = new QHBoxLayout(box_);
    row_->setSpacing(0);
    const bool hasPrefix = !decoration.prefixIcon.isNull();
    row_->setContentsMargins(hasPrefix ? m.prefixInset : look.padX, look.padY,
                             decoration.suffix ? m.suffixInset : look.padX, look.padY);
    if (hasPrefix) {
        row_->addWidget(new MerovinIconView(decoration.prefixIcon, look.prefixSize, look.prefixColor));
        row_->addSpacing(m.prefixGap);
    }
    // A hidden editor (an empty picker) keeps its place: the resting label is drawn there.
    QSizePolicy editorPolicy = editor->sizePolicy();
    editorPolicy.setRetainSizeWhenHidden(true);
    editor->setSizePolicy(editorPolicy);
    row_->addWidget(editor, 1);
    if (decoration.suffix) {
        suffix_ = decoration.suffix;
        row_->addWidget(decoration.suffix);
    }
    column->addWidget(box_);
    below_ = new MerovinText({}, merovinFont(m.below), color(kSecondary), m.belowLines);
    below_->setContentsMargins(0, 0, 0, 0);
    // This empty spacer is item 1 of the column, between the box and the text below it;
    // refreshBelow finds it by that index and sets its height.
    column->addSpacing(0);
    column->addWidget(below_);
    editor->installEventFilter(this);
    refreshBelow();
}

int MerovinInputFrame::boxHeight() const
{
    return box_->height();
}

QRect MerovinInputFrame::restingLabelRect() const
{
    // The editor's geometry is relative to box_, so adding the position of box_ gives the frame
    // coordinates that paintEvent needs.
    return editor_->geometry().translated(box_->pos());
}

void MerovinInputFrame::setDecoration(const MerovinFieldDecoration& decoration)
{
    // The frame deletes a replaced suffix, so the caller must not use it again. It is hidden first
    // because deleteLater waits for the event loop. Passing the same suffix again keeps it in
    // place.
    if (suffix_ && suffix_ != decoration.suffix) {
        suffix_->hide();
        row_->removeWidget(suffix_);
        suffix_->deleteLater();
        suffix_ = nullptr;
    }
    if (decoration.suffix && suffix_ != decoration.suffix) {
        suffix_ = decoration.suffix;
        row_->addWidget(decoration.suffix);
    }
    decoration_ = decoration;
    refreshBelow();
    update();
}

void MerovinInputFrame::setErrorText(const QString& errorText)
{
    decoration_.errorText = errorText;
    refreshBelow();
    update();
}

void MerovinInputFrame::refreshBelow()
{
    const bool error = !decoration_.errorText.isEmpty();
    // An error takes the helper's place; once the error is cleared the helper returns, since
    // decoration_ still holds it.
    const QString text = error ? decoration_.errorText : decoration_.helper;
    below_->setText(text);
    below_->setColor(color(error ? kError : kSecondary));
    below_->setVisible(!text.isEmpty());
    below_->setObjectName(error ? "merovin-field-error" : "merovin-field-helper");
    // Helper and error texts keep 4 px from the box and line up with the text.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        if (auto* spacer = column->itemAt(1)->spacerItem()) {
            spacer->changeSize(0, text.isEmpty() ? 0 : kFieldMetrics.belowGap);
        }
    }
    below_->setContentsMargins(look_.padX, 0, look_.padX, 0);
    // A spacer's changeSize does not notify the layout, so it is invalidated here for the new gap
    // to take effect.
    layout()->invalidate();
}

void MerovinInputFrame::setEmpty(bool empty)
{
    empty_ = empty;
    update();
}

void MerovinInputFrame::setFocusedLook(bool focused)
{
    focused_ = focused;
    update();
}

void MerovinInputFrame::setHoveredLook(bool hovered)
{
    hovered_ = hovered;
    update();
}

bool MerovinInputFrame::labelFloats() const
{
    return decoration_.label && (focused_ || !empty_);
}

MerovinFieldOutline MerovinInputFrame::currentOutline() const
{
    MerovinFieldOutline outline = merovinFieldOutline(decoration_, isEnabled(), focused_);
    // merovinFieldOutline answers kLine for a resting field and for a disabled one; in either case
    // the look's resting colour replaces it, while the width stays.
    if (outline.color == color(kLine)) {
        outline.color = look_.resting;
    }
    return outline;
}

bool MerovinInputFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn) {
            setFocusedLook(true);
        } else if (event->type() == QEvent::FocusOut) {
            setFocusedLook(false);
        }
    }
    // The event is watched, not consumed: the base filter returns false, so the editor still
    // handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void MerovinInputFrame::paintEvent(QPaintEvent*)
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MerovinFieldOutline outline = currentOutline();
    const QRectF box =
        QRectF(box_->geometry()).adjusted(outline.width / 2, outline.width / 2, -outline.width / 2, -outline.width / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, look_.radius, look_.radius);
    p.fillPath(shape, look_.fill);
    const QFont labelFont = merovinFont(labelFloats() ? m.floatingLabel : m.restingLabel);
    const QFontMetricsF fm(labelFont);
    QRectF notch;
    if (decoration_.label && labelFloats()) {
        const qreal w = fm.horizontalAdvance(*decoration_.label);
        // The label floats at the start edge: the right one in a right-to-left layout.
        const qreal width = w + 2 * m.notchPadding;
        // The notch is wider than the label by the padding on both sides, so the text itself lines
        // up with padX. With box.left() 1, padX 12, padding 4 and a label 40 wide, the notch is 48
        // wide and starts at 9, and the text starts at 13. Mirrored with box.right() 200, it
        // starts at 144 and the text ends at 188.
        const qreal left = isRightToLeft() ? box.right() - look_.padX + m.notchPadding - width
                                           : box.left() + look_.padX - m.notchPadding;
        notch = QRectF(left, box.top() - fm.height() / 2, width, fm.height());
    }
    p.save();
    // The outline is clipped away where the floating label stands, so no line runs through the
    // text. The restore after drawing lifts the clip; otherwise the label, drawn inside that gap,
    // would be cut away too.
    if (!notch.isNull()) {
        QPainterPath clip;
        clip.addRect(rect());
        QPainterPath hole;
        hole.addRect(notch);
        p.setClipPath(clip.subtracted(hole));
    }
    p.setPen(QPen(outline.color, outline.width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
    if (decoration_.label) {
        p.setFont(labelFont);
        QColor labelColor = color(kSecondary);
        if (focused_ && labelFloats()) {
            labelColor = outline.color;
        }
        if (!isEnabled()) {
            labelColor.setAlphaF(m.disabledLabelOpacity);
        }
        p.setPen(labelColor);
        if (labelFloats()) {
            p.drawText(notch.adjusted(m.notchPadding, 0, -m.notchPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       *decoration_.label);
        } else {
            p.drawText(QRectF(restingLabelRect()), Qt::AlignLeft | Qt::AlignVCenter, *decoration_.label);
        }
    }
}

} // namespace merovin
