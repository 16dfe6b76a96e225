#include "app/design/widgets/merovin_display.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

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
    p.setPen(QPen(color(kLine), 1));
    p.setBrush(color(kLine));
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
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

MerovinNotice::MerovinNotice(MerovinNoticeTone tone, const QString& message, const QString& title, QWidget* action,
                             QWidget* content, bool busy, QWidget* parent)
    : MerovinBox(Qt::transparent, Qt::transparent, 1, 12, parent), tone_(tone)
{
    const QColor c = merovinNoticeToneColor(tone);
    QColor fill = c;
    fill.setAlphaF(0.10f);
    QColor line = c;
    line.setAlphaF(0.30f);
    setFill(fill);
    setBorder(line, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    if (busy) {
        row->addWidget(new MerovinSpinner(18, color(kAccent), 2), 0, Qt::AlignTop);
    } else {
        row->addWidget(new MerovinIconView(merovinNoticeToneIcon(tone), 18, c), 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    const bool hasTitle = !title.isEmpty();
    const bool hasMessage = !message.isEmpty();
    if (hasTitle) {
        texts->addWidget(new MerovinText(title, merovinFont(14, 600), Qt::white, 0));
        if (hasMessage) {
            texts->addSpacing(2);
        }
    }
    if (hasMessage) {
        texts->addWidget(new MerovinText(message, merovinFont(12), color(kLight), 0));
    }
    if (content) {
        if (hasTitle || hasMessage) {
            texts->addSpacing(8);
        }
        texts->addWidget(content);
    }
    if (action) {
        texts->addSpacing(8);
        texts->addWidget(action, 0, Qt::AlignLeft);
    }
    row->addLayout(texts, 1);
}

MerovinEmptyState::MerovinEmptyState(const MerovinIcon& icon, const QString& title, const QString& description,
                                     QWidget* action, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = column(this, QMargins(24, 24, 24, 24));
    auto* inner = new QWidget;
    inner->setMaximumWidth(440);
    auto* layout = column(inner);
    layout->addWidget(new MerovinIconView(icon, 56, color(kMuted)), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* titleText = new MerovinText(title, merovinFont(16, 600), Qt::white, 0);
    titleText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(titleText);
    if (!description.isEmpty()) {
        layout->addSpacing(8);
        auto* text = new MerovinText(description, merovinFont(12), color(kSecondary), 0);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(text);
    }
    if (action) {
        layout->addSpacing(16);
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
    auto* outer = column(this, QMargins(24, 24, 24, 24));
    auto* inner = new QWidget;
    inner->setMaximumWidth(440);
    auto* layout = column(inner);
    layout->addWidget(new MerovinIconView(MerovinIcon::outlined("error_outline"), 56, color(kError)), 0,
                      Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* text = new MerovinText(message, merovinFont(14), color(kSecondary), 0);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(text);
    if (!detail.isEmpty()) {
        layout->addSpacing(8);
        QLabel* label = selectableText(detail, merovinFont(12), color(kMuted));
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    if (onRetry) {
        layout->addSpacing(16);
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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    if (!d.icon.isNull()) {
        row->addWidget(new MerovinIconView(d.icon, 18, color(kSecondary)), 0, Qt::AlignTop);
        row->addSpacing(12);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new MerovinText(d.label.toUpper(), merovinFont(11, 600, false, 0.5), color(kMuted), 1));
    texts->addSpacing(4);
    const auto addText = [&](const QString& text, const QFont& font, const QColor& c) {
        if (d.selectable) {
            texts->addWidget(selectableText(text, font, c));
        } else {
            texts->addWidget(new MerovinText(text, font, c, 0));
        }
    };
    addText(d.value, merovinFont(14, 600, d.mono), Qt::white);
    if (!d.subtitle.isEmpty()) {
        texts->addSpacing(2);
        addText(d.subtitle, merovinFont(12), color(kSecondary));
    }
    if (!d.caption.isEmpty()) {
        texts->addSpacing(2);
        addText(d.caption, merovinFont(12, 400, d.monoCaption), color(kMuted));
    }
    if (!d.warning.isEmpty()) {
        texts->addSpacing(4);
        auto* warn = new QHBoxLayout;
        warn->setSpacing(4);
        warn->addWidget(new MerovinIconView(MerovinIcon::rounded("warning"), 14, color(kWarning)), 0, Qt::AlignTop);
        warn->addWidget(new MerovinText(d.warning, merovinFont(12), color(kWarning), 0), 1);
        texts->addLayout(warn);
    }
    row->addLayout(texts, 1);
    if (d.action) {
        row->addSpacing(12);
        row->addWidget(d.action);
    }
    if (d.onTap) {
        setOnTap(d.onTap);
        setHoverFill(withOpacity(kWhite, 0.04));
        setFocusRing(0, 0);
    }
}

MerovinStatsHeader::MerovinStatsHeader(const QList<MerovinStat>& stats, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = column(this, QMargins(16, 16, 16, 17));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    for (qsizetype i = 0; i < stats.size(); ++i) {
        if (i > 0) {
            row->addSpacing(24);
            auto* rule = new MerovinBox(color(kLine), Qt::transparent, 0, 0);
            rule->setFixedSize(1, 34);
            row->addWidget(rule, 0, Qt::AlignVCenter);
            row->addSpacing(24);
        }
        auto* stat = new QWidget;
        auto* statColumn = column(stat);
        statColumn->addWidget(new MerovinText(stats[i].value, merovinFont(20, 700), Qt::white));
        statColumn->addSpacing(2);
        statColumn->addWidget(
            new MerovinText(stats[i].label.toUpper(), merovinFont(10, 600, false, 0.6), color(kMuted)));
        stat->setAccessibleName(stats[i].value + " " + stats[i].label);
        row->addWidget(stat);
    }
    row->addStretch(1);
    layout->addLayout(row);
    if (!caption.isEmpty()) {
        layout->addSpacing(8);
        auto* text = new MerovinText(caption, merovinFont(12, 600), color(kSecondary), 0);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(text);
    }
}

void MerovinStatsHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), color(kLine));
}

MerovinProgressBar::MerovinProgressBar(std::optional<double> value, bool gradient, QWidget* parent)
    : QWidget(parent), gradient_(gradient), animation_(new QVariantAnimation(this))
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animation_->setDuration(250);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (value_) {
            shown_ = v.toDouble();
        }
        update();
    });
    setValue(value);
    if (value_) {
        animation_->stop();
        shown_ = qBound(0.0, *value_, 1.0);
    }
}

void MerovinProgressBar::setValue(std::optional<double> value)
{
    value_ = value;
    animation_->stop();
    if (value_) {
        animation_->setLoopCount(1);
        animation_->setStartValue(shown_);
        animation_->setEndValue(qBound(0.0, *value_, 1.0));
        animation_->setDuration(250);
    } else {
        animation_->setLoopCount(-1);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(1800);
    }
    animation_->start();
    setAccessibleDescription(announcedValue());
}

QString MerovinProgressBar::announcedValue() const
{
    if (!value_) {
        return {};
    }
    return QString::number(qRound(qBound(0.0, *value_, 1.0) * 100)) + "%";
}

void MerovinProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color(kLine));
    p.drawRoundedRect(rect(), 2, 2);
    QRectF fill;
    if (value_) {
        fill = QRectF(0, 0, width() * shown_, height());
    } else {
        const double t = animation_->currentValue().toDouble();
        const double head = width() * qMin(1.0, t * 1.4);
        const double tail = width() * qMax(0.0, t * 1.4 - 0.45);
        fill = QRectF(tail, 0, head - tail, height());
    }
    if (fill.width() <= 0) {
        return;
    }
    if (gradient_) {
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, color(kAccent));
        g.setColorAt(1, color(kWarmRed));
        p.setBrush(g);
    } else {
        p.setBrush(color(kAccent));
    }
    p.drawRoundedRect(fill, 2, 2);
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
    return color(kMuted);
}

MerovinTintedDisc::MerovinTintedDisc(const QColor& color, const QString& label, QWidget* child, QWidget* parent)
    : QWidget(parent), color_(color)
{
    setFixedSize(40, 40);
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
    QColor c = color_;
    c.setAlphaF(0.15f);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(rect());
}

namespace {
QWidget* dot(const QColor& c, int size)
{
    auto* box = new MerovinBox(c, Qt::transparent, 0, size / 2.0);
    box->setFixedSize(size, size);
    return box;
}
} // namespace

MerovinStatusIcon::MerovinStatusIcon(bool active, const QString& tooltip, QWidget* parent)
    : MerovinTintedDisc(color(active ? kSuccess : kMuted), tooltip, dot(color(active ? kSuccess : kMuted), 12), parent)
{
}

MerovinEventBadge::MerovinEventBadge(const MerovinIcon& icon, const QColor& c, const QString& tooltip, QWidget* parent)
    : MerovinTintedDisc(c, tooltip, new MerovinIconView(icon, 20, c), parent)
{
}

MerovinBadge::MerovinBadge(const QString& label, MerovinBadgeTone tone, QWidget* parent)
    : MerovinBox(Qt::transparent, Qt::transparent, 0, 9999, parent)
{
    const bool brand = tone == MerovinBadgeTone::brand;
    setFill(brand ? withOpacity(kAccent, 0.15) : color(kLine));
    if (!brand) {
        setBorder(color(kStrongLine), 1);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new MerovinText(label, merovinFont(10, 600), color(brand ? kAccent : kSecondary)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace merovin
