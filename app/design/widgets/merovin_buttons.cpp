#include "app/design/widgets/merovin_buttons.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinButtonStyle merovinDestructiveButtonStyle()
{
    MerovinButtonStyle style;
    style.labelWeight = 700;
    style.foreground = Qt::white;
    style.padding = QMargins(18, 10, 18, 10);
    style.radius = kMerovinButtonRadius;
    style.background = [](MerovinControlStates s) {
        if (s & MerovinControlState::disabled) {
            return withOpacity(kError, 0.35);
        }
        if (s & MerovinControlState::pressed) {
            return lerp(kError, kBlack, 0.15);
        }
        if (s & (MerovinControlState::hovered | MerovinControlState::focused)) {
            return lerp(kError, kWhite, 0.12);
        }
        return color(kError);
    };
    return style;
}

namespace {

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
        style.fontSize = 13;
        style.labelWeight = strong ? 700 : 600;
        style.padding = QMargins(12, 6, 12, 6);
        style.minimumSize = QSize(0, 32);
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
    row_->setSpacing(8);
    row_->setAlignment(Qt::AlignCenter);
    label_ =
        new MerovinText(label, merovinFont(style_.fontSize, style_.labelWeight, false, 0, style_.fontFamilyFallback),
                        style_.foreground);
    label_->setAlignment(Qt::AlignCenter);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_->addWidget(label_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusRing(10, 3);
    connect(&MerovinFocusHighlight::instance(), &MerovinFocusHighlight::modeChanged, this,
            qOverload<>(&QWidget::update));
    rebuild();
}

MerovinButton* MerovinButton::secondary(const QString& label, std::function<void()> onPressed, MerovinButtonSize size,
                                        const MerovinIcon& icon, bool busy)
{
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

void MerovinButton::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    rebuild();
}

void MerovinButton::setBusy(bool busy)
{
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
    update();
}

void MerovinButton::rebuild()
{
    // Press action: none while busy, else onPressed.
    if (busy_ || !onPressed_) {
        setOnTap({});
    } else {
        setOnTap([this] {
            if (onPressed_ && !busy_) {
                auto action = onPressed_;
                action();
            }
        });
    }
    delete spinner_;
    spinner_ = nullptr;
    delete iconView_;
    iconView_ = nullptr;
    if (busy_) {
        const QColor c = variant_ == Variant::text ? color(kSecondary) : QColor(Qt::white);
        spinner_ = new MerovinSpinner(16, c, 2);
        row_->insertWidget(0, spinner_);
    } else if (!icon_.isNull()) {
        iconView_ = new MerovinIconView(icon_, 16, style_.foreground);
        row_->insertWidget(0, iconView_);
    }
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
    if (hasFocus() && MerovinFocusHighlight::instance().isKeyboard()) {
        s |= MerovinControlState::focused;
    }
    return s;
}

QColor MerovinButton::currentBackground() const
{
    const MerovinControlStates s = states();
    if (backgroundOverride_) {
        QColor c = *backgroundOverride_;
        if (s & MerovinControlState::disabled) {
            c.setAlphaF(c.alphaF() * 0.35f);
        }
        return c;
    }
    return style_.background ? style_.background(s) : QColor(Qt::transparent);
}

QSize MerovinButton::sizeHint() const
{
    const QSize content = row_->sizeHint();
    return {qMax(content.width(), style_.minimumSize.width()), qMax(content.height(), style_.minimumSize.height())};
}

QSize MerovinButton::minimumSizeHint() const
{
    const QMargins pad = style_.padding.value_or(QMargins());
    return {qMax(style_.minimumSize.width(), pad.left() + pad.right() + 24), sizeHint().height()};
}

void MerovinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MerovinControlStates s = states();
    const qreal r = style_.radius.value_or(height() / 2.0);
    QRectF box = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(currentBackground());
    p.drawRoundedRect(box, r, r);
    if (!(s & MerovinControlState::disabled) && style_.overlay.alpha() > 0 &&
        (s & (MerovinControlState::hovered | MerovinControlState::pressed | MerovinControlState::focused))) {
        p.setBrush(style_.overlay);
        p.drawRoundedRect(box, r, r);
    }
    if (style_.border) {
        if (auto side = style_.border(s)) {
            p.setPen(QPen(side->color, side->width));
            p.setBrush(Qt::NoBrush);
            const qreal half = side->width / 2;
            p.drawRoundedRect(box.adjusted(half, half, -half, -half), r, r);
        }
    }
    // The toolkit dims the label of a disabled outlined or text button; filled ones keep white.
    QColor fg = foregroundOverride_.value_or(style_.foreground);
    if ((s & MerovinControlState::disabled) && (variant_ == Variant::secondary || variant_ == Variant::text)) {
        fg.setAlphaF(0.38f);
    }
    label_->setColor(fg);
    if (iconView_) {
        iconView_->setColor(fg);
    }
}

MerovinIconButton::MerovinIconButton(const MerovinIcon& icon, const QString& tooltip, std::function<void()> onPressed,
                                     bool destructive, bool busy, QWidget* parent)
    : MerovinTapTarget(parent), icon_(icon), onPressed_(std::move(onPressed)), destructive_(destructive), busy_(busy)
{
    setFixedSize(36, 36);
    setRadius(8);
    setHoverFill(color(kLine));
    setFocusRing(8, 0);
    setTooltipText(tooltip);
    refresh();
}

void MerovinIconButton::resizeEvent(QResizeEvent*)
{
    if (spinner_) {
        spinner_->move((width() - 18) / 2, (height() - 18) / 2);
    }
}

void MerovinIconButton::setTooltipText(const QString& tooltip)
{
    setToolTip(tooltip);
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
    update();
}

void MerovinIconButton::refresh()
{
    if (enabledForPress()) {
        setOnTap([this] {
            if (enabledForPress()) {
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
        spinner_ = new MerovinSpinner(18, color(kAccent), 2, this);
        spinner_->move(9, 9);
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
    MerovinTapTarget::paintEvent(event);
    if (!busy_) {
        QPainter p(this);
        paintMerovinIcon(p, QRectF((width() - 20) / 2.0, (height() - 20) / 2.0, 20, 20), icon_, iconColor());
    }
}

} // namespace merovin
