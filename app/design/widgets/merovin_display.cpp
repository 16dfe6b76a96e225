/*
 * Builds the kit's display pieces: notices, empty and error placeholders, info rows, figures, a
 * progress bar, discs and badges. Constructors lay out icons and texts from shared metrics and
 * palette colours, leaving out an optional part that is empty. Widgets passed in, such as an
 * action or a child, become children of the new widget through its layout. The progress bar
 * changes over time: setValue configures one animation, whose ticks update the shown fraction and
 * request a repaint.
 */
#include "app/design/widgets/merovin_display.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/design/theme/merovin_display_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

// Gives the owner a vertical layout without spacing of its own, so gaps come from explicit
// addSpacing calls. The default margins are zero and replace those of the style. The owner must
// not have a layout yet, as Qt refuses a second one.
QVBoxLayout* column(QWidget* owner, const QMargins& margins = {})
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// Selectable text for values that may be copied.
QLabel* selectableText(const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // HexArgb keeps the alpha in the style sheet colour: opaque white becomes #ffffffff, where the
    // first pair is the alpha.
    label->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
    label->setWordWrap(true);
    return label;
}

} // namespace

MerovinBox::MerovinBox(const QColor& fill, const QColor& border, qreal borderWidth, qreal radius, QWidget* parent)
    : MerovinTapTarget(parent)
{
    setFill(fill);
    setBorder(border, borderWidth);
    setRadius(radius);
}

void paintMerovinRaisedBox(QWidget* widget)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const MerovinRaisedBoxMetrics& m = kRaisedBoxMetrics;
    // The pen is centred on the path, so the box is pulled in by half the border. With a border of
    // 2 the inset is 1 on each side, and the stroke ends at the widget's edge instead of being cut
    // off.
    const qreal half = m.border / 2;
    p.setPen(QPen(color(kLine), m.border));
    p.setBrush(color(kLine));
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(half, half, -half, -half), m.radius, m.radius);
}

QColor merovinNoticeToneColor(MerovinNoticeTone tone)
{
    switch (tone) {
    case MerovinNoticeTone::info:
        return color(kSecondary);
    case MerovinNoticeTone::warning:
        return color(kWarning);
    case MerovinNoticeTone::error:
        return color(kError);
    case MerovinNoticeTone::success:
        return color(kSuccess);
    case MerovinNoticeTone::accent:
        return color(kAccent);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the colour of info.
    return color(kSecondary);
}

MerovinIcon merovinNoticeToneIcon(MerovinNoticeTone tone)
{
    switch (tone) {
    case MerovinNoticeTone::info:
    case MerovinNoticeTone::accent:
        return MerovinIcon::outlined("info");
    case MerovinNoticeTone::warning:
        return MerovinIcon::rounded("warning");
    case MerovinNoticeTone::error:
        return MerovinIcon::outlined("error_outline");
    case MerovinNoticeTone::success:
        return MerovinIcon::outlined("check_circle");
    }
    return {};
}

// The base is first built transparent, because the tone's colour is worked out in the body. That
// one colour then serves the fill and the border at two opacities and the icon at full strength.
MerovinNotice::MerovinNotice(MerovinNoticeTone tone, const QString& message, const QString& title, QWidget* action,
                             QWidget* content, bool busy, QWidget* parent)
    : MerovinBox(Qt::transparent, Qt::transparent, kNoticeMetrics.border, kNoticeMetrics.radius, parent), tone_(tone)
{
    const MerovinNoticeMetrics& m = kNoticeMetrics;
    const QColor c = merovinNoticeToneColor(tone);
    QColor fill = c;
    fill.setAlphaF(m.fillOpacity);
    QColor line = c;
    line.setAlphaF(m.lineOpacity);
    setFill(fill);
    setBorder(line, m.border);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(m.gap);
    // A busy notice swaps the tone's icon for a spinner of the same size in the accent colour;
    // fill and border keep the tone.
    if (busy) {
        row->addWidget(new MerovinSpinner(m.icon, color(kAccent), m.spinnerStroke), 0, Qt::AlignTop);
    } else {
        row->addWidget(new MerovinIconView(merovinNoticeToneIcon(tone), m.icon, c), 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    const bool hasTitle = !title.isEmpty();
    const bool hasMessage = !message.isEmpty();
    if (hasTitle) {
        texts->addWidget(new MerovinText(title, merovinFont(m.title), Qt::white, 0));
        if (hasMessage) {
            texts->addSpacing(m.titleGap);
        }
    }
    if (hasMessage) {
        texts->addWidget(new MerovinText(message, merovinFont(m.message), color(kLight), 0));
    }
    if (content) {
        if (hasTitle || hasMessage) {
            texts->addSpacing(m.contentGap);
        }
        texts->addWidget(content);
    }
    if (action) {
        texts->addSpacing(m.contentGap);
        texts->addWidget(action, 0, Qt::AlignLeft);
    }
    // The texts layout was filled while it had no parent widget; adding it here makes the notice
    // the parent of the collected widgets. The stretch of 1 gives them the width left by the icon.
    row->addLayout(texts, 1);
}

MerovinEmptyState::MerovinEmptyState(const MerovinIcon& icon, const QString& title, const QString& description,
                                     QWidget* action, QWidget* parent)
    : QWidget(parent)
{
    const MerovinStateMetrics& m = kStateMetrics;
    auto* outer = column(this, m.padding);
    auto* inner = new QWidget;
    inner->setMaximumWidth(m.maxWidth);
    auto* layout = column(inner);
    layout->addWidget(new MerovinIconView(icon, m.icon, color(kMuted)), 0, Qt::AlignHCenter);
    layout->addSpacing(m.iconGap);
    auto* titleText = new MerovinText(title, merovinFont(m.title), Qt::white, 0);
    titleText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(titleText);
    if (!description.isEmpty()) {
        layout->addSpacing(m.descriptionGap);
        auto* text = new MerovinText(description, merovinFont(m.description), color(kSecondary), 0);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(text);
    }
    if (action) {
        layout->addSpacing(m.actionGap);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    outer->addStretch(1);
    outer->addWidget(inner, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

MerovinErrorState::MerovinErrorState(const QString& message, std::function<void()> onRetry, const QString& detail,
                                     const QString& retryKey, QWidget* parent)
    : QWidget(parent)
{
    const MerovinStateMetrics& m = kStateMetrics;
    auto* outer = column(this, m.padding);
    auto* inner = new QWidget;
    inner->setMaximumWidth(m.maxWidth);
    auto* layout = column(inner);
    layout->addWidget(new MerovinIconView(MerovinIcon::outlined("error_outline"), m.icon, color(kError)), 0,
                      Qt::AlignHCenter);
    layout->addSpacing(m.iconGap);
    auto* text = new MerovinText(message, merovinFont(m.message), color(kSecondary), 0);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(text);
    if (!detail.isEmpty()) {
        layout->addSpacing(m.descriptionGap);
        QLabel* label = selectableText(detail, merovinFont(m.description), color(kMuted));
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    // An empty callback means there is nothing to retry, so neither button nor gap is added. The
    // test has to come before std::move, which leaves onRetry unspecified.
    if (onRetry) {
        layout->addSpacing(m.actionGap);
        auto* retry = MerovinButton::secondary(merovinKitText(MerovinKitText::retry), std::move(onRetry));
        if (!retryKey.isEmpty()) {
            retry->setObjectName(retryKey);
        }
        layout->addWidget(retry, 0, Qt::AlignHCenter);
    }
    outer->addStretch(1);
    outer->addWidget(inner, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

MerovinInfoRow::MerovinInfoRow(const MerovinInfoRowData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    const MerovinInfoRowMetrics& m = kInfoRowMetrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(0);
    if (!d.icon.isNull()) {
        row->addWidget(new MerovinIconView(d.icon, m.icon, color(kSecondary)), 0, Qt::AlignTop);
        row->addSpacing(m.iconGap);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new MerovinText(d.label.toUpper(), merovinFont(m.label), color(kMuted), 1));
    texts->addSpacing(m.labelGap);
    // Adds one text and returns a function that changes it later, hiding which of the two widget
    // classes was chosen. This lambda captures locals by reference and must not outlive the
    // constructor. The functions it returns hold just the widget's pointer, which is good as long
    // as the row keeps that child.
    const auto addText = [&](const QString& text, const QFont& font, const QColor& c,
                             bool value) -> std::function<void(const QString&)> {
        if (d.selectable) {
            QLabel* label = selectableText(text, font, c);
            texts->addWidget(label);
            return [label](const QString& shownText) { label->setText(shownText); };
        }
        auto* shown = new MerovinText(text, font, c, 0);
        shown->setPlainValue(value);
        texts->addWidget(shown);
        return [shown](const QString& shownText) { shown->setText(shownText); };
    };
    // Only the value's setter is kept for setValue; those returned for subtitle and caption are
    // dropped, so these lines stay as built.
    setValue_ = addText(d.value, merovinFont(m.value.size, m.value.weight, d.mono), Qt::white, true);
    if (!d.subtitle.isEmpty()) {
        texts->addSpacing(m.lineGap);
        addText(d.subtitle, merovinFont(m.detail), color(kSecondary), false);
    }
    if (!d.caption.isEmpty()) {
        texts->addSpacing(m.lineGap);
        addText(d.caption, merovinFont(m.detail.size, m.detail.weight, d.monoCaption), color(kMuted), false);
    }
    if (!d.warning.isEmpty()) {
        texts->addSpacing(m.warningGap);
        auto* warn = new QHBoxLayout;
        warn->setSpacing(m.warningGap);
        warn->addWidget(new MerovinIconView(MerovinIcon::rounded("warning"), m.warningIcon, color(kWarning)), 0,
                        Qt::AlignTop);
        warn->addWidget(new MerovinText(d.warning, merovinFont(m.detail), color(kWarning), 0), 1);
        texts->addLayout(warn);
    }
    row->addLayout(texts, 1);
    if (d.action) {
        row->addSpacing(m.actionGap);
        row->addWidget(d.action);
    }
    // The hover fill goes with the callback, so a row that has nothing to do on a tap is not given
    // one here.
    if (d.onTap) {
        setOnTap(d.onTap);
        setHoverFill(withOpacity(kWhite, m.hoverOpacity));
        setFocusRing(0, 0);
    }
}

void MerovinInfoRow::setValue(const QString& value)
{
    setValue_(value);
}

MerovinStatsHeader::MerovinStatsHeader(const QList<MerovinStat>& stats, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    const MerovinStatsHeaderMetrics& m = kStatsHeaderMetrics;
    auto* layout = column(this, m.padding);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    for (qsizetype i = 0; i < stats.size(); ++i) {
        // A rule goes before each figure but the first: three stats give two rules, one stat gives
        // none, and an empty list leaves just the two stretches.
        if (i > 0) {
            row->addSpacing(m.ruleGap);
            auto* rule = new MerovinBox(color(kLine), Qt::transparent, 0, 0);
            rule->setFixedSize(m.line, m.ruleHeight);
            row->addWidget(rule, 0, Qt::AlignVCenter);
            row->addSpacing(m.ruleGap);
        }
        auto* stat = new QWidget;
        auto* statColumn = column(stat);
        statColumn->addWidget(new MerovinText(stats[i].value, merovinFont(m.value), Qt::white));
        statColumn->addSpacing(m.valueGap);
        statColumn->addWidget(new MerovinText(stats[i].label.toUpper(), merovinFont(m.label), color(kMuted)));
        // The accessible name keeps the label's own case: 12 and Doors are announced as "12
        // Doors", though the label is drawn as DOORS.
        stat->setAccessibleName(stats[i].value + " " + stats[i].label);
        row->addWidget(stat);
    }
    row->addStretch(1);
    layout->addLayout(row);
    if (!caption.isEmpty()) {
        layout->addSpacing(m.captionGap);
        auto* text = new MerovinText(caption, merovinFont(m.caption), color(kSecondary), 0);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(text);
    }
}

void MerovinStatsHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int line = kStatsHeaderMetrics.line;
    p.fillRect(QRect(0, height() - line, width(), line), color(kLine));
}

MerovinProgressBar::MerovinProgressBar(std::optional<double> value, bool gradient, QWidget* parent)
    : QWidget(parent), gradient_(gradient), animation_(new QVariantAnimation(this))
{
    setFixedHeight(kProgressBarMetrics.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animation_->setDuration(kProgressBarMetrics.settleMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // During a sweep the ticks just repaint; shown_ keeps the last determinate fraction, from
        // which a later value starts to move.
        if (value_) {
            shown_ = v.toDouble();
        }
        update();
    });
    setValue(value);
    // A first value is shown at once: the animation that setValue has just started is stopped and
    // the final fraction put in place. Without a value the sweep keeps running.
    if (value_) {
        animation_->stop();
        shown_ = qBound(0.0, *value_, 1.0);
    }
}

// One animation serves both modes, so each call stops it and sets loops, ends and duration anew.
// With a value it runs once from shown_ to the clamped target, so a call with 0.8 while 0.3 is
// showing moves on from 0.3 without a jump. Without a value it loops from 0 to 1 until the next
// call.
void MerovinProgressBar::setValue(std::optional<double> value)
{
    value_ = value;
    animation_->stop();
    if (value_) {
        animation_->setLoopCount(1);
        animation_->setStartValue(shown_);
        animation_->setEndValue(qBound(0.0, *value_, 1.0));
        animation_->setDuration(kProgressBarMetrics.settleMs);
    } else {
        animation_->setLoopCount(-1);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(kProgressBarMetrics.sweepMs);
    }
    animation_->start();
    setAccessibleDescription(announcedValue());
}

// Uses the target rather than the fraction on screen, so the text does not run along with the
// animation: 0.456 gives 46%, 1.7 is clamped to 100%, and no value gives an empty string.
QString MerovinProgressBar::announcedValue() const
{
    if (!value_) {
        return {};
    }
    return QString::number(qRound(qBound(0.0, *value_, 1.0) * 100)) + "%";
}

void MerovinProgressBar::paintEvent(QPaintEvent*)
{
    const MerovinProgressBarMetrics& m = kProgressBarMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color(kLine));
    p.drawRoundedRect(rect(), m.radius, m.radius);
    QRectF fill;
    if (value_) {
        fill = QRectF(0, 0, width() * shown_, height());
    } else {
        // The sweep fills the stretch from tail to head, both held within the bar. If sweepSpeed
        // were 2 and sweepTail 1, t at 0.25 would fill the left half, t at 0.75 the right half,
        // and at 1 the tail would have caught up with the head.
        const double t = animation_->currentValue().toDouble();
        const double head = width() * qMin(1.0, t * m.sweepSpeed);
        const double tail = width() * qMax(0.0, t * m.sweepSpeed - m.sweepTail);
        fill = QRectF(tail, 0, head - tail, height());
    }
    // A value of 0 gives an empty fill, as does a sweep whose tail has met its head; the bare
    // track is then all that shows.
    if (fill.width() <= 0) {
        return;
    }
    if (gradient_) {
        // The gradient spans the whole bar rather than the fill, so a given spot has the same
        // colour at each value and the end colour shows as the bar nears full.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, color(kAccent));
        g.setColorAt(1, color(kWarmRed));
        p.setBrush(g);
    } else {
        p.setBrush(color(kAccent));
    }
    p.drawRoundedRect(fill, m.radius, m.radius);
}

QColor merovinStatusColor(MerovinStatus status)
{
    switch (status) {
    case MerovinStatus::valid:
        return color(kSuccess);
    case MerovinStatus::invalid:
    case MerovinStatus::expired:
        return color(kError);
    case MerovinStatus::frozen:
        return color(kFrozen);
    case MerovinStatus::outOfHours:
        return color(kWarning);
    }
    // A status without a case above ends here and is shown muted.
    return color(kMuted);
}

MerovinTintedDisc::MerovinTintedDisc(const QColor& color, const QString& label, QWidget* child, QWidget* parent)
    : QWidget(parent), color_(color)
{
    setFixedSize(kDiscMetrics.size, kDiscMetrics.size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child, 0, Qt::AlignCenter);
    }
    const QString trimmed = label.trimmed();
    if (!trimmed.isEmpty()) {
        setToolTip(trimmed);
        setAccessibleName(trimmed);
    }
}

void MerovinTintedDisc::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity goes on a copy, so color_ stays as given. setAlphaF replaces the colour's alpha
    // rather than scaling it.
    QColor c = color_;
    c.setAlphaF(kDiscMetrics.tintOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(rect());
}

namespace {
QWidget* dot(const QColor& c, int size)
{
    // Half the size as radius turns the square box into a circle; dividing by 2.0 keeps the half
    // of odd sizes, so 9 gives 4.5.
    auto* box = new MerovinBox(c, Qt::transparent, 0, size / 2.0);
    box->setFixedSize(size, size);
    return box;
}
} // namespace

// The dot is created in the base's argument list and becomes the disc's child there. Both get the
// same colour, which the disc paints at its tint opacity.
MerovinStatusIcon::MerovinStatusIcon(bool active, const QString& tooltip, QWidget* parent)
    : MerovinTintedDisc(color(active ? kSuccess : kMuted), tooltip,
                        dot(color(active ? kSuccess : kMuted), kDiscMetrics.statusDot), parent)
{
}

MerovinEventBadge::MerovinEventBadge(const MerovinIcon& icon, const QColor& c, const QString& tooltip, QWidget* parent)
    : MerovinTintedDisc(c, tooltip, new MerovinIconView(icon, kDiscMetrics.eventIcon, c), parent)
{
}

MerovinBadge::MerovinBadge(const QString& label, MerovinBadgeTone tone, QWidget* parent)
    : MerovinBox(Qt::transparent, Qt::transparent, 0, kBadgeMetrics.radius, parent)
{
    const MerovinBadgeMetrics& m = kBadgeMetrics;
    const bool brand = tone == MerovinBadgeTone::brand;
    setFill(brand ? withOpacity(kAccent, m.brandFillOpacity) : color(kLine));
    // The base was built with a border width of 0, so a brand badge, which skips this step, has
    // none.
    if (!brand) {
        setBorder(color(kStrongLine), m.border);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(m.padding);
    layout->addWidget(new MerovinText(label, merovinFont(m.label), color(brand ? kAccent : kSecondary)));
    // Maximum keeps a layout from stretching the badge beyond its size hint, so it stays as wide
    // as its label and padding.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace merovin
