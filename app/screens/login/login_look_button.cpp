/*
 * Sizes and paints a push button from its look instead of a style sheet. sizeHint() adds the
 * padding and outline around the label, and paintEvent() takes the same amounts off again, so the
 * two must change together. The style still draws the label and the focus frame, from the option
 * that initStyleOption() fills.
 */
#include "app/screens/login/login_look_button.h"

#include "app/screens/login/login_outline.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <algorithm>

namespace merovin {

namespace {

// The gap the push button keeps between its icon and its text.
constexpr int kIconTextGap = 4;

} // namespace

LoginLookButton::LoginLookButton(const QString& text, const LoginButtonLook& look, QWidget* parent)
    : QPushButton(text, parent), look_(look)
{
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover colours
    // depend on.
    setAttribute(Qt::WA_Hover);
}

// For example, a 20 px icon and a 100 x 17 text with 16 px of padding at each side and a 1 px
// outline give 20 + 4 + 100 + 32 + 2 = 158 wide and 20 + 2 = 22 high.
QSize LoginLookButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    // The label as the push button measures it: the icon and its gap, then the text ("XXXX" when none).
    int width = 0;
    int height = 0;
    if (!icon().isNull()) {
        width += option.iconSize.width() + kIconTextGap;
        height = option.iconSize.height();
    }
    const bool empty = text().isEmpty();
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, empty ? QStringLiteral("XXXX") : text());
    // The placeholder text counts only without an icon; an icon alone sets the size by itself.
    if (!empty || width == 0) {
        width += label.width();
    }
    if (!empty || height == 0) {
        height = std::max(height, label.height());
    }
    const int outline = 2 * look_.borderWidth;
    return QSize(width + look_.padding.left() + look_.padding.right() + outline,
                 height + look_.padding.top() + look_.padding.bottom() + outline);
}

QSize LoginLookButton::minimumSizeHint() const
{
    return sizeHint();
}

void LoginLookButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool hovered = enabled && option.state.testFlag(QStyle::State_MouseOver);
    const auto inState = [hovered, enabled](const QColor& normal, const std::optional<QColor>& hover,
                                            const std::optional<QColor>& disabled) {
        // A disabled button without a disabled colour falls back to the normal one, as hovered is
        // false for it.
        if (!enabled && disabled) {
            return *disabled;
        }
        return hovered && hover ? *hover : normal;
    };
    const QColor fill = inState(look_.background, look_.hoverBackground, look_.disabledBackground);
    const QColor text = inState(look_.text, look_.hoverText, look_.disabledText);

    QPainter painter(this);
    // Keeps antialiasing to the fill; the outline and label start from the painter's default
    // hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (fill.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(box, look_.radius, look_.radius);
        painter.fillPath(shape, fill);
    }
    painter.restore();
    paintLoginOutline(painter, rect(), look_.border, look_.borderWidth, look_.radius);
    QStyleOptionButton label = option;
    const int outline = look_.borderWidth;
    // The sizeHint() sum undone: a 158 x 22 button leaves 124 x 20 for the label.
    label.rect = rect().marginsRemoved(look_.padding + QMargins(outline, outline, outline, outline));
    label.palette.setColor(QPalette::ButtonText, text);
    style()->drawControl(QStyle::CE_PushButtonLabel, &label, &painter, this);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Gives the focus frame the label's rectangle, so it lies inside the padding.
        focus.QStyleOption::operator=(label);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace merovin
