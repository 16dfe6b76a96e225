/*
 * Draws a tappable card whose hover look is driven by one number, progress_, from 0 at rest to 1
 * hovered. A hover change animates that number, and applyProgress() passes it to the icon and
 * shadow and asks for a repaint, in which paintEvent() blends the fill and border from it.
 */
#include "app/screens/templates/template_hub_card.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_layout_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/templates/template_screen_metrics.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace merovin {

namespace {

QColor mixed(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// The icon is never fully faded: opacity runs from 0.8 at rest to 1.0 hovered, so 0.5 gives 0.9.
QColor iconColor(qreal progress)
{
    return palette::withOpacity(palette::kAccent, 0.8 + 0.2 * progress);
}

} // namespace

TemplateHubCard::TemplateHubCard(const MerovinIcon& icon, const QString& title, const QString& description,
                                 bool compact, std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), icon_(nullptr), shadow_(new QGraphicsDropShadowEffect(this)),
      animation_(new QVariantAnimation(this))
{
    const TemplateHubMetrics& m = kTemplateHubMetrics;
    setOnTap(std::move(onTap));
    setRadius(m.cornerRadius);
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    const int padding = compact ? m.compactSpacing : m.spacing;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    // This stretch and the equal one at the end centre the content vertically in whatever height
    // the hub gives the card.
    column->addStretch(1);
    icon_ = new MerovinIconView(icon, compact ? m.compactIcon : m.icon, iconColor(0));
    column->addWidget(icon_, 0, Qt::AlignLeading);
    column->addSpacing(compact ? m.compactIconGap : m.iconGap);
    auto* heading = new MerovinText(title, merovinFont(compact ? MerovinFontRole::title : MerovinFontRole::heading),
                                    palette::color(palette::kWhite), 1);
    heading->setObjectName(QStringLiteral("template-hub-card-title"));
    column->addWidget(heading);
    column->addSpacing(compact ? m.compactTitleGap : m.titleGap);
    column->addWidget(new MerovinText(description,
                                      merovinFont(compact ? MerovinFontRole::label : MerovinFontRole::body),
                                      palette::color(palette::kSecondary), 0));
    column->addStretch(1);
    shadow_->setBlurRadius(m.shadowBlur);
    shadow_->setOffset(0, m.shadowOffset);
    shadow_->setColor(Qt::transparent);
    setGraphicsEffect(shadow_);
    animation_->setDuration(m.hoverMs);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    connect(this, &MerovinTapTarget::hoverChanged, this, [this](bool hovered) {
        // start() does nothing on a running animation, so it is stopped first. Starting from
        // progress_ rather than from 0 or 1 lets a pointer that leaves halfway fade back from 0.5
        // without a jump.
        animation_->stop();
        animation_->setStartValue(progress_);
        animation_->setEndValue(hovered ? 1.0 : 0.0);
        animation_->start();
    });
}

void TemplateHubCard::applyProgress(qreal progress)
{
    progress_ = progress;
    icon_->setColor(iconColor(progress));
    shadow_->setColor(palette::withOpacity(palette::kAccent, 0.1 * progress));
    // Icon and shadow were set directly, but fill and border exist only in paintEvent() and need a
    // repaint.
    update();
}

void TemplateHubCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path; the half-pixel inset keeps the border sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor rest = palette::color(palette::kSurface);
    const QColor hover = QColor::fromRgba(kTapMetrics.hoverFill);
    QColor fill = rest;
    if (progress_ > 0) {
        QColor lit = rest;
        // Lays white over the resting colour at the hover fill's alpha; that fill's own red, green
        // and blue are not used. With a channel at 0.2 and alpha 0.1 the result is 0.2 + 0.8 * 0.1
        // = 0.28.
        lit.setRgbF(rest.redF() + (1 - rest.redF()) * hover.alphaF(),
                    rest.greenF() + (1 - rest.greenF()) * hover.alphaF(),
                    rest.blueF() + (1 - rest.blueF()) * hover.alphaF());
        fill = mixed(rest, lit, progress_);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(mixed(palette::color(palette::kLine), palette::color(palette::kAccent), progress_), 1));
    const qreal radius = kTemplateHubMetrics.cornerRadius;
    painter.drawRoundedRect(box, radius, radius);
}

} // namespace merovin
