#include "app/screens/login/welcome_pass_hero.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/welcome_pass_metrics.h"
#include "app/widgets/pass_preview/pass_scene_painter.h"
#include "app/widgets/pass_preview/soft_shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace merovin {

namespace {

const WelcomePassMetrics& m = kWelcomePassMetrics;

QColor white(double opacity)
{
    return QColor(255, 255, 255, int(std::lround(opacity * 255)));
}

void paintBarcode(QPainter& painter, const QRectF& bottomRight)
{
    static constexpr std::array<int, 24> kBars{2, 1, 3, 1, 2, 1, 1, 3, 2, 1, 2, 3, 1, 1, 2, 1, 3, 2, 1, 2, 1, 3, 1, 2};
    double inner = 0;
    for (const int bar : kBars) {
        inner += bar + 2 * m.barMargin;
    }
    const QRectF box(bottomRight.right() - inner - 2 * m.barPadding,
                     bottomRight.bottom() - m.barHeight - 2 * m.barPadding, inner + 2 * m.barPadding,
                     m.barHeight + 2 * m.barPadding);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, m.codeRadius, m.codeRadius);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(0.85 * 255))));
    double x = box.left() + m.barPadding;
    for (const int bar : kBars) {
        painter.drawRect(QRectF(x + m.barMargin, box.top() + m.barPadding, bar, m.barHeight));
        x += bar + 2 * m.barMargin;
    }
}

void paintQrBlock(QPainter& painter, const QRectF& bottomRight)
{
    static constexpr std::array<std::array<int, 7>, 7> kCells{{{1, 1, 1, 0, 1, 0, 1},
                                                               {1, 0, 1, 0, 0, 1, 1},
                                                               {1, 1, 0, 1, 1, 0, 1},
                                                               {0, 0, 1, 0, 1, 1, 0},
                                                               {1, 1, 0, 1, 0, 1, 1},
                                                               {0, 1, 1, 0, 1, 0, 1},
                                                               {1, 0, 1, 1, 0, 1, 1}}};
    const double side = m.qrSide + 2 * m.qrPadding;
    const QRectF box(bottomRight.right() - side, bottomRight.bottom() - side, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, m.codeRadius, m.codeRadius);
    painter.setBrush(Qt::black);
    const double cell = m.qrSide / 7;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (kCells[r][c]) {
                painter.drawRect(
                    QRectF(box.left() + m.qrPadding + c * cell, box.top() + m.qrPadding + r * cell, cell, cell));
            }
        }
    }
}

void paintStampBlock(QPainter& painter, const QRectF& bottomRight, const WelcomeClocks& clocks, const QColor& deep)
{
    // Two lines of four, aligned to the end edge.
    const double lineWidth = 4 * m.stamp + 3 * m.stampGap;
    const double left = bottomRight.right() - lineWidth;
    const double top = bottomRight.bottom() - (2 * m.stamp + m.stampGap);
    for (int k = 0; k < 8; ++k) {
        const WelcomeStamp stamp = welcomeStamp(k, clocks);
        const QPointF centre(left + (k % 4) * (m.stamp + m.stampGap) + m.stamp / 2,
                             top + (k / 4) * (m.stamp + m.stampGap) + m.stamp / 2);
        painter.save();
        painter.translate(centre);
        const double grow = 1 + 0.24 * stamp.glow;
        painter.scale(grow, grow);
        const QRectF circle(-m.stamp / 2, -m.stamp / 2, m.stamp, m.stamp);
        if (stamp.glow > 0) {
            // In steps of a sixteenth, so that the pulse draws kept shadow images.
            const double g = std::max(1.0, std::round(stamp.glow * 16)) / 16;
            const double spread = 1 + 3.5 * g;
            const QRectF glow = circle.adjusted(-spread, -spread, spread, spread);
            paintRoundedShadow(painter, glow, glow.width() / 2, white(0.32 + 0.55 * g), QPointF(), 7 + 19 * g);
        }
        painter.setPen(QPen(white(0.85), m.stampBorder));
        painter.setBrush(white(stamp.fill));
        painter.drawEllipse(
            circle.adjusted(m.stampBorder / 2, m.stampBorder / 2, -m.stampBorder / 2, -m.stampBorder / 2));
        if (stamp.fill > 0) {
            const double star = (k == 7 ? m.lastStar : m.star) * std::clamp(stamp.pop, 0.0, 1.5);
            paintPassPictogram(painter, PassPictogram::star, QRectF(-star / 2, -star / 2, star, star), deep);
        }
        painter.restore();
    }
}

// The inner box the stamps are aligned to.
QRectF faceInner()
{
    return QRectF(0, 0, m.cardWidth, m.cardHeight).adjusted(m.padding, m.padding, -m.padding, -m.padding);
}

void paintCardFace(QPainter& painter, const WelcomeCard& card, const QString& label, const QString& title,
                   const QString& holder, const QString& validThru, const QImage& logo, const WelcomeClocks& clocks,
                   WelcomeFaceParts parts)
{
    const QRectF face(0, 0, m.cardWidth, m.cardHeight);
    QPainterPath shape;
    shape.addRoundedRect(face, m.radius, m.radius);
    paintRoundedShadow(painter, face, m.radius, QColor(0, 0, 0, int(std::lround(m.shadowOpacity * 255))),
                       QPointF(0, m.shadowOffset), m.shadowBlur);
    QLinearGradient fill(face.topLeft(), face.bottomRight());
    fill.setColorAt(0, QColor::fromRgba(card.from));
    fill.setColorAt(1, QColor::fromRgba(card.to));
    painter.fillPath(shape, fill);

    const QRectF inner = face.adjusted(m.padding, m.padding, -m.padding, -m.padding);
    if (!logo.isNull() && logo.height() > 0) {
        const double width = logo.width() * m.logoHeight / logo.height();
        painter.drawImage(QRectF(inner.left(), inner.top(), width, m.logoHeight), logo);
    }
    const QFont labelFont = merovinFont(m.label);
    painter.setFont(labelFont);
    painter.setPen(white(0.9));
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), m.logoHeight), Qt::AlignRight | Qt::AlignVCenter,
                     label);

    // From the bottom up: the code row, the holder, the title.
    const QFont captionFont = merovinFont(m.caption);
    const QFont expiryFont = merovinFont(m.expiry);
    const double captionHeight = QFontMetricsF(captionFont).height();
    const double expiryHeight = QFontMetricsF(expiryFont).height();
    double codeHeight = m.barHeight + 2 * m.barPadding;
    if (card.code == WelcomeCode::qr) {
        codeHeight = m.qrSide + 2 * m.qrPadding;
    } else if (card.code == WelcomeCode::stamp) {
        codeHeight = 2 * m.stamp + m.stampGap;
    }
    const double rowHeight = std::max(codeHeight, captionHeight + expiryHeight);
    const double rowTop = inner.bottom() - rowHeight;
    painter.setFont(captionFont);
    painter.setPen(white(0.6));
    painter.drawText(QRectF(inner.left(), inner.bottom() - expiryHeight - captionHeight, inner.width(), captionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, validThru);
    painter.setFont(expiryFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(inner.left(), inner.bottom() - expiryHeight, inner.width(), expiryHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("12 / 26"));
    switch (card.code) {
    case WelcomeCode::qr:
        paintQrBlock(painter, inner);
        break;
    case WelcomeCode::bar:
        paintBarcode(painter, inner);
        break;
    case WelcomeCode::stamp:
        if (parts == WelcomeFaceParts::all) {
            paintStampBlock(painter, inner, clocks, QColor::fromRgba(card.to));
        }
        break;
    }
    const QFont holderFont = merovinFont(m.holder);
    const QFont titleFont = merovinFont(m.title);
    const double holderHeight = QFontMetricsF(holderFont).height();
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double holderTop = rowTop - m.bottomGap - holderHeight;
    painter.setFont(holderFont);
    painter.setPen(white(0.85));
    painter.drawText(QRectF(inner.left(), holderTop, inner.width(), holderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     holder);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(inner.left(), holderTop - m.holderGap - titleHeight, inner.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

} // namespace

QImage welcomeCardLogo(const QImage& logo)
{
    QImage out = logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out;
    }
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), white(0.8));
    return out;
}

void paintWelcomeCardFace(QPainter& painter, const WelcomeCard& card, const WelcomePassTexts& texts, const QImage& logo,
                          const WelcomeClocks& clocks, WelcomeFaceParts parts)
{
    switch (card.code) {
    case WelcomeCode::qr:
        paintCardFace(painter, card, texts.eventLabel, texts.eventTitle, texts.eventHolder, texts.validThru, logo,
                      clocks, parts);
        break;
    case WelcomeCode::bar:
        paintCardFace(painter, card, texts.membershipLabel, texts.membershipTitle, texts.membershipHolder,
                      texts.validThru, logo, clocks, parts);
        break;
    case WelcomeCode::stamp:
        paintCardFace(painter, card, texts.loyaltyLabel, texts.loyaltyTitle, texts.loyaltyHolder, texts.validThru, logo,
                      clocks, parts);
        break;
    }
}

void paintWelcomeStamps(QPainter& painter, const WelcomeCard& card, const WelcomeClocks& clocks)
{
    if (card.code == WelcomeCode::stamp) {
        paintStampBlock(painter, faceInner(), clocks, QColor::fromRgba(card.to));
    }
}

void applyWelcomeCardPose(QTransform& transform, const QRectF& box, const WelcomeCardPose& pose)
{
    transform.translate(box.center().x() + pose.translation.x(), box.center().y() + pose.translation.y());
    transform.rotate(pose.rotation * 180 / M_PI);
    transform.scale(pose.scale, pose.scale);
    transform.translate(-m.cardWidth / 2, -m.cardHeight / 2);
}

QRectF welcomeCardArea()
{
    const QRectF face(0, 0, m.cardWidth, m.cardHeight);
    const double reach = softShadowReach(m.shadowBlur);
    const QRectF shadow = face.adjusted(-reach, -reach, reach, reach).translated(0, m.shadowOffset);
    return face.united(shadow);
}

QRectF welcomeStampsArea()
{
    const QRectF inner = faceInner();
    const double lineWidth = 4 * m.stamp + 3 * m.stampGap;
    const double blockHeight = 2 * m.stamp + m.stampGap;
    const QRectF block(inner.right() - lineWidth, inner.bottom() - blockHeight, lineWidth, blockHeight);
    // The last stamp's glow at its fullest: grown by a quarter, spread by 3.5 and blurred by 26.
    const QPointF last(block.right() - m.stamp / 2, block.bottom() - m.stamp / 2);
    const double glow = (m.stamp / 2 + 3.5 + softShadowReach(26)) * 1.24 + 1;
    const double pop = std::max(m.star, m.lastStar) * 1.5 / 2;
    const double reach = std::max(0.0, pop - m.stamp / 2) + 1;
    return block.adjusted(-reach, -reach, reach, reach)
        .united(QRectF(last.x() - glow, last.y() - glow, 2 * glow, 2 * glow));
}

QRectF welcomeCardFrame(const QRectF& box, const WelcomeCard& card, const WelcomeClocks& clocks)
{
    const WelcomeCardPose pose = welcomeCardPose(card, clocks);
    const QPointF centre = box.center() + pose.translation;
    return {centre.x() - m.cardWidth / 2, centre.y() - m.cardHeight / 2, m.cardWidth, m.cardHeight};
}

void paintWelcomePassHero(QPainter& painter, const QRectF& box, const WelcomeClocks& clocks,
                          const WelcomePassTexts& texts, const QImage& logo)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const WelcomeCard& card : welcomeCards()) {
        const WelcomeCardPose pose = welcomeCardPose(card, clocks);
        painter.save();
        painter.setOpacity(pose.opacity);
        QTransform transform = painter.worldTransform();
        applyWelcomeCardPose(transform, box, pose);
        painter.setWorldTransform(transform);
        paintWelcomeCardFace(painter, card, texts, logo, clocks, WelcomeFaceParts::all);
        painter.restore();
    }
    painter.restore();
}

} // namespace merovin
