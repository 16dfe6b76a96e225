/*
 * Implements two push buttons on top of MerovinTapTarget, one with a label and one showing just an
 * icon. A new handler or busy flag goes through a single function, rebuild() or refresh(), which
 * sets the tap action and puts in or removes the spinner. Backgrounds are worked out from the
 * interaction states at each paint. The label and icon inside the labelled button are child
 * widgets with a colour of their own, so applyForeground() has to push every change of it to them.
 */
#include "app/design/widgets/merovin_buttons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "app/design/theme/merovin_button_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinButtonStyle merovinDestructiveButtonStyle()
{
    const MerovinButtonMetrics& m = kButtonMetrics;
    MerovinButtonStyle style;
    style.labelWeight = m.destructiveWeight;
    style.foreground = Qt::white;
    style.padding = m.destructivePadding;
    style.radius = kMerovinButtonRadius;
    style.background = [](MerovinControlStates s) {
        const MerovinButtonMetrics& m = kButtonMetrics;
        // Tested in order of priority: disabled, pressed, then hover or focus. Pressing shades the
        // error colour towards black, hovering towards white.
        if (s & MerovinControlState::disabled) {
            return withOpacity(kError, m.disabledFillOpacity);
        }
        if (s & MerovinControlState::pressed) {
            return lerp(kError, kBlack, m.destructivePressedShade);
        }
        if (s & (MerovinControlState::hovered | MerovinControlState::focused)) {
            return lerp(kError, kWhite, m.destructiveHoverShade);
        }
        return color(kError);
    };
    return style;
}

namespace {

// Takes the variant's full look first, then lets the small size overwrite font size, weight,
// padding and minimum size. Colours, radius and border stay those of the variant.
MerovinButtonStyle styleFor(MerovinButton::Variant variant, MerovinButtonSize size)
{
    MerovinButtonStyle style;
    switch (variant) {
    case MerovinButton::Variant::primary:
        style = merovinPrimaryButtonStyle();
        break;
    case MerovinButton::Variant::secondary:
        style = merovinOutlinedButtonTheme();
        break;
    case MerovinButton::Variant::text:
        style = merovinTextButtonTheme();
        break;
    case MerovinButton::Variant::destructive:
        style = merovinDestructiveButtonStyle();
        break;
    }
    if (size == MerovinButtonSize::small) {
        const bool strong =
            variant == MerovinButton::Variant::primary || variant == MerovinButton::Variant::destructive;
        const MerovinButtonMetrics& m = kButtonMetrics;
        style.fontSize = m.smallFontSize;
        style.labelWeight = strong ? m.smallStrongWeight : m.smallWeight;
        style.padding = m.smallPadding;
        style.minimumSize = m.smallMinimumSize;
    }
    return style;
}

} // namespace

MerovinButton::MerovinButton(const QString& label, std::function<void()> onPressed, Variant variant,
                             MerovinButtonSize size, const MerovinIcon& icon, bool busy, QWidget* parent)
    : MerovinTapTarget(parent), onPressed_(std::move(onPressed)), variant_(variant), size_(size), icon_(icon),
      busy_(busy), style_(styleFor(variant, size))
{
    row_ = new QHBoxLayout(this);
    const QMargins pad = style_.padding.value_or(QMargins());
    row_->setContentsMargins(pad);
    row_->setSpacing(kButtonMetrics.iconGap);
    row_->setAlignment(Qt::AlignCenter);
    label_ =
        new MerovinText(label, merovinFont(style_.fontSize, style_.labelWeight, false, 0, style_.fontFamilyFallback),
                        style_.foreground);
    label_->setAlignment(Qt::AlignCenter);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_->addWidget(label_);
    // Maximum keeps the button from growing past its size hint in a wide layout, yet lets it
    // shrink down to minimumSizeHint().
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusRing(kButtonMetrics.focusRingRadius, kButtonMetrics.focusRingGap);
    // states() counts focus only in keyboard mode, so a change of mode can alter the look without
    // any focus event and needs its own repaint.
    connect(&MerovinFocusHighlight::instance(), &MerovinFocusHighlight::modeChanged, this,
            qOverload<>(&QWidget::update));
    // Needs row_ and label_ in place, since it inserts into the one and colours the other.
    rebuild();
}

MerovinButton* MerovinButton::secondary(const QString& label, std::function<void()> onPressed, MerovinButtonSize size,
                                        const MerovinIcon& icon, bool busy)
{
    // Created without a parent: the caller has to place it in a layout or give it one, which then
    // owns it.
    return new MerovinButton(label, std::move(onPressed), Variant::secondary, size, icon, busy);
}

MerovinButton* MerovinButton::text(const QString& label, std::function<void()> onPressed, MerovinButtonSize size,
                                   const MerovinIcon& icon, bool busy)
{
    return new MerovinButton(label, std::move(onPressed), Variant::text, size, icon, busy);
}

MerovinButton* MerovinButton::destructive(const QString& label, std::function<void()> onPressed, MerovinButtonSize size,
                                          const MerovinIcon& icon, bool busy)
{
    return new MerovinButton(label, std::move(onPressed), Variant::destructive, size, icon, busy);
}

void MerovinButton::setLabel(const QString& label)
{
    label_->setText(label);
    updateGeometry();
}

QString MerovinButton::label() const
{
    return label_->text();
}

// An empty function leaves the button without a tap action.
void MerovinButton::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    rebuild();
}

void MerovinButton::setBusy(bool busy)
{
    // Without this check, repeating the same value would replace the running spinner with a new
    // one.
    if (busy_ != busy) {
        busy_ = busy;
        rebuild();
    }
}

void MerovinButton::setBackgroundOverride(const QColor& color)
{
    backgroundOverride_ = color;
    update();
}

void MerovinButton::setForegroundOverride(const QColor& color)
{
    foregroundOverride_ = color;
    applyForeground();
    update();
}

// Brings the tap action and the leading spinner or icon in line with busy_, onPressed_ and icon_.
// Only one of the two stands before the label, and the spinner wins while busy.
void MerovinButton::rebuild()
{
    // Press action: none while busy, else onPressed.
    if (busy_ || !onPressed_) {
        setOnTap({});
    } else {
        setOnTap([this] {
            if (onPressed_ && !busy_) {
                // The copy keeps the callable alive while it runs: the action may call
                // setOnPressed() or delete the button, and either would destroy onPressed_ under
                // it. For the same reason, nothing touches the button afterwards.
                auto action = onPressed_;
                action();
            }
        });
    }
    // Deleting a child widget also takes it out of row_. The pointers are reset because
    // applyForeground() tests iconView_.
    delete spinner_;
    spinner_ = nullptr;
    delete iconView_;
    iconView_ = nullptr;
    if (busy_) {
        // The text variant has no fill of its own, so it gets the secondary colour instead of the
        // white used on the others.
        const QColor c = variant_ == Variant::text ? color(kSecondary) : QColor(Qt::white);
        spinner_ = new MerovinSpinner(kButtonMetrics.spinner, c, kButtonMetrics.spinnerStroke);
        row_->insertWidget(0, spinner_);
    } else if (!icon_.isNull()) {
        iconView_ = new MerovinIconView(icon_, kButtonMetrics.icon, style_.foreground);
        row_->insertWidget(0, iconView_);
    }
    // The new icon view was made with the style's colour; this replaces it with the current one,
    // which takes in an override and the disabled dimming.
    applyForeground();
    updateGeometry();
    update();
}

MerovinControlStates MerovinButton::states() const
{
    MerovinControlStates s;
    if (!isActive()) {
        s |= MerovinControlState::disabled;
    }
    if (pressed_) {
        s |= MerovinControlState::pressed;
    }
    if (hovered_) {
        s |= MerovinControlState::hovered;
    }
    // Focus gained by mouse does not count, so a clicked button does not stay highlighted.
    if (hasFocus() && MerovinFocusHighlight::instance().isKeyboard()) {
        s |= MerovinControlState::focused;
    }
    return s;
}

QColor MerovinButton::currentBackground() const
{
    const MerovinControlStates s = states();
    // An override stands in for the style's fill in every state. Hover and press then no longer
    // change the fill, and only disabling fades it.
    if (backgroundOverride_) {
        QColor c = *backgroundOverride_;
        if (s & MerovinControlState::disabled) {
            // Multiplied rather than set, so an override that is already translucent becomes
            // fainter still.
            c.setAlphaF(c.alphaF() * kButtonMetrics.disabledFillOpacity);
        }
        return c;
    }
    return style_.background ? style_.background(s) : QColor(Qt::transparent);
}

QSize MerovinButton::sizeHint() const
{
    const QSize content = row_->sizeHint();
    // The layout's hint already includes the padding. With the default minimum of 64 by 40,
    // content of 50 by 44 gives 64 by 44.
    return {qMax(content.width(), style_.minimumSize.width()), qMax(content.height(), style_.minimumSize.height())};
}

QSize MerovinButton::minimumSizeHint() const
{
    // The width leaves room for the padding and a short stretch of label, not the full text, so a
    // tight layout can narrow the button. The height stays that of the size hint.
    const QMargins pad = style_.padding.value_or(QMargins());
    return {qMax(style_.minimumSize.width(), pad.left() + pad.right() + kButtonMetrics.minimumLabelWidth),
            sizeHint().height()};
}

void MerovinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MerovinControlStates s = states();
    // Without a radius in the style, half the height is used, which rounds the ends completely.
    const qreal r = style_.radius.value_or(height() / 2.0);
    QRectF box = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(currentBackground());
    p.drawRoundedRect(box, r, r);
    // Drawn over the fill, once, however many of these states hold. Styles that leave the overlay
    // transparent show the states through their background function alone.
    if (!(s & MerovinControlState::disabled) && style_.overlay.alpha() > 0 &&
        (s & (MerovinControlState::hovered | MerovinControlState::pressed | MerovinControlState::focused))) {
        p.setBrush(style_.overlay);
        p.drawRoundedRect(box, r, r);
    }
    if (style_.border) {
        if (auto side = style_.border(s)) {
            p.setPen(QPen(side->color, side->width));
            p.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so the box shrinks by half the width; a line of 1
            // moves in by 0.5 and is not cut off at the widget's edge.
            const qreal half = side->width / 2;
            p.drawRoundedRect(box.adjusted(half, half, -half, -half), r, r);
        }
    }
}

QColor MerovinButton::currentForeground() const
{
    // The toolkit dims the label of a disabled outlined or text button; filled ones keep white.
    QColor fg = foregroundOverride_.value_or(style_.foreground);
    if (!isActive() && (variant_ == Variant::secondary || variant_ == Variant::text)) {
        // Sets the alpha outright, so an override's own transparency is replaced here, unlike in
        // currentBackground().
        fg.setAlphaF(kButtonMetrics.disabledLabelOpacity);
    }
    return fg;
}

void MerovinButton::applyForeground()
{
    const QColor fg = currentForeground();
    if (label_->color() != fg) {
        label_->setColor(fg);
    }
    if (iconView_ && iconView_->color() != fg) {
        iconView_->setColor(fg);
    }
}

void MerovinButton::changeEvent(QEvent* event)
{
    MerovinTapTarget::changeEvent(event);
    // Enabling or disabling changes the label's dimming, and the child widgets would otherwise
    // keep their old colour.
    if (event->type() == QEvent::EnabledChange) {
        applyForeground();
    }
}

MerovinIconButton::MerovinIconButton(const MerovinIcon& icon, const QString& tooltip, std::function<void()> onPressed,
                                     bool destructive, bool busy, QWidget* parent)
    : MerovinTapTarget(parent), icon_(icon), onPressed_(std::move(onPressed)), destructive_(destructive), busy_(busy)
{
    setFixedSize(kButtonMetrics.iconButtonSize, kButtonMetrics.iconButtonSize);
    setRadius(kButtonMetrics.iconButtonRadius);
    setHoverFill(color(kLine));
    setFocusRing(kButtonMetrics.iconButtonRadius, 0);
    setTooltipText(tooltip);
    refresh();
}

void MerovinIconButton::resizeEvent(QResizeEvent*)
{
    // The spinner sits in no layout, so it has to be centred by hand.
    if (spinner_) {
        spinner_->move((width() - kButtonMetrics.iconButtonSpinner) / 2,
                       (height() - kButtonMetrics.iconButtonSpinner) / 2);
    }
}

void MerovinIconButton::setTooltipText(const QString& tooltip)
{
    setToolTip(tooltip);
    // The button has no text, so the tooltip also serves as its name for screen readers.
    setAccessibleName(tooltip);
}

void MerovinIconButton::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    refresh();
}

void MerovinIconButton::setBusy(bool busy)
{
    busy_ = busy;
    refresh();
}

void MerovinIconButton::setIcon(const MerovinIcon& icon)
{
    icon_ = icon;
    // A repaint is enough, because the icon is drawn in paintEvent() and is not a child widget.
    update();
}

// Sets or clears the tap action and makes the spinner anew, so it has to run after each change of
// onPressed_ or busy_.
void MerovinIconButton::refresh()
{
    if (enabledForPress()) {
        setOnTap([this] {
            if (enabledForPress()) {
                // Copied so that the action may replace onPressed_, or delete the button, while it
                // runs.
                auto action = onPressed_;
                action();
            }
        });
    } else {
        setOnTap({});
    }
    delete spinner_;
    spinner_ = nullptr;
    if (busy_) {
        const MerovinButtonMetrics& m = kButtonMetrics;
        spinner_ = new MerovinSpinner(m.iconButtonSpinner, color(kAccent), m.spinnerStroke, this);
        const int inset = (m.iconButtonSize - m.iconButtonSpinner) / 2;
        spinner_->move(inset, inset);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        spinner_->show();
    }
    update();
}

QColor MerovinIconButton::iconColor() const
{
    const QRgb base = destructive_ ? kError : kSecondary;
    return enabledForPress() ? color(base) : withOpacity(base, kDimmedOpacity);
}

void MerovinIconButton::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the icon lies on top of whatever it draws.
    MerovinTapTarget::paintEvent(event);
    // While busy the spinner takes the icon's place in the middle.
    if (!busy_) {
        QPainter p(this);
        const int size = kButtonMetrics.iconButtonIcon;
        paintMerovinIcon(p, QRectF((width() - size) / 2.0, (height() - size) / 2.0, size, size), icon_, iconColor());
    }
}

} // namespace merovin
