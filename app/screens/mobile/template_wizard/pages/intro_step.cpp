/*
 * Paints a sample loyalty card entirely by hand and sets it above the intro's headline and
 * buttons. Two animations act as clocks: one runs once and reveals the card's parts in turn, the
 * other loops and keeps the card swaying. Each tick hands both values to the hero, which stores
 * them and repaints; paintEvent() places the glow and the card, then paintCard() draws the parts
 * in the card's own 300 × 372 coordinates. The timing curves come from the intro rules, so the
 * painting code holds only geometry and the span of each stage.
 */
#include "app/screens/mobile/template_wizard/pages/intro_step.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/welcome_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/intro_rules.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_account_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {
namespace {

// The hero's natural size and the sample card's parts (pixels).
constexpr qreal kHeroWidth = 340;
constexpr qreal kHeroHeight = 420;
constexpr qreal kCardWidth = 300;
constexpr qreal kCardHeight = 372;
constexpr qreal kGlow = 330;
constexpr qreal kCode = 132;
constexpr int kCodeModules = 21;

void paintFakeCode(QPainter& painter, const QRectF& square)
{
    const qreal m = square.width() / kCodeModules;
    const QColor ink(0x11, 0x11, 0x11);
    for (int i = 0; i < kCodeModules; ++i) {
        for (int j = 0; j < kCodeModules; ++j) {
            if (introCodeModule(i, j)) {
                // The row i sets the vertical place and the column j the horizontal one.
                painter.fillRect(QRectF(square.left() + j * m, square.top() + i * m, m, m), ink);
            }
        }
    }
    // Corners are given in modules as (column, row): top left, top right and bottom left. Each
    // finder is three nested squares of 7, 5 and 3 modules, painted from the outside in so that
    // each covers the middle of the one before.
    for (const QPoint corner : {QPoint(0, 0), QPoint(14, 0), QPoint(0, 14)}) {
        const QPointF at(square.left() + corner.x() * m, square.top() + corner.y() * m);
        painter.fillRect(QRectF(at, QSizeF(7 * m, 7 * m)), ink);
        painter.fillRect(QRectF(at + QPointF(m, m), QSizeF(5 * m, 5 * m)), Qt::white);
        painter.fillRect(QRectF(at + QPointF(2 * m, 2 * m), QSizeF(3 * m, 3 * m)), ink);
    }
}

} // namespace

IntroHero::IntroHero(QString businessName, QString memberName, QWidget* parent)
    : QWidget(parent), business_(std::move(businessName)), member_(std::move(memberName))
{
    setObjectName(QStringLiteral("intro-hero"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize IntroHero::sizeHint() const
{
    return {static_cast<int>(kHeroWidth), static_cast<int>(kHeroHeight)};
}

qreal IntroHero::fitScale(const QSize& size)
{
    // The tighter side decides, and the 1.0 stops enlargement: a box of 170 × 420 gives 0.5.
    return std::min({1.0, size.width() / kHeroWidth, size.height() / kHeroHeight});
}

void IntroHero::setClocks(qreal enter, qreal floatPhase)
{
    enter_ = enter;
    float_ = floatPhase;
    // Only schedules a repaint. Qt merges requests made before the next paint, so both clocks
    // ticking together do not cost two paints.
    update();
}

void IntroHero::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = fitScale(size());
    // The origin moves to the middle of the widget before scaling, so the hero stays centred at
    // whatever size it gets.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    const IntroHeroFrame frame = introHeroFrame(enter_, float_);
    QRadialGradient glow(QPointF(0, 0), kGlow / 2);
    QColor centre = palette::color(palette::kAccent);
    centre.setAlphaF(0.28);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, Qt::transparent);
    // The glow is drawn before the card's offset, tilt and scale are applied, so it stays still
    // while the card moves over it.
    painter.setOpacity(frame.glowOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), kGlow / 2, kGlow / 2);
    painter.setOpacity(frame.cardOpacity);
    painter.translate(0, frame.dy);
    // QPainter takes degrees while the frame holds radians: the largest tilt, 0.03, is about 1.7
    // degrees.
    painter.rotate(frame.rotation * 180 / M_PI);
    painter.scale(frame.scale, frame.scale);
    // Comes last so that the tilt and scale turn about the card's centre, while paintCard() can
    // still count from its top left corner.
    painter.translate(-kCardWidth / 2, -kCardHeight / 2);
    paintCard(painter);
}

void IntroHero::paintCard(QPainter& painter)
{
    const ScreenTexts texts(this);
    // QPainter::setOpacity() replaces the current opacity and does not multiply it. Each part
    // therefore multiplies its own fade by this value; without that, parts would show at full
    // strength while the card itself is still fading in.
    const qreal baseOpacity = painter.opacity();
    const QRectF card(0, 0, kCardWidth, kCardHeight);
    QPainterPath shape;
    shape.addRoundedRect(card, 22, 22);
    // The shadow is the card's own shape moved 14 pixels down. It is drawn before the clip is set,
    // as it has to show outside the card, and the restore keeps the offset from reaching the card.
    painter.save();
    painter.translate(0, 14);
    painter.fillPath(shape, QColor(0, 0, 0, 70));
    painter.restore();
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, QColor(0xFF, 0x7E, 0x8B));
    fill.setColorAt(1, palette::color(palette::kWarmRed));
    painter.fillPath(shape, fill);
    painter.save();
    // Keeps the square-ended stamp strip and the tilted gloss band inside the rounded corners. The
    // clip lasts until the final restore, so the inner save and restore pairs must stay balanced.
    painter.setClipPath(shape);

    // Header.
    const qreal header = introStage(enter_, 0.26, 0.46);
    painter.setOpacity(baseOpacity * header);
    painter.save();
    // The header slides in from 10 pixels to the left while it fades in, and ends at offset 0.
    painter.translate(-10 * (1 - header), 0);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(14, 14, 34, 34));
    paintMerovinIcon(painter, QRectF(22, 22, 18, 18), MerovinIcon::filled(QStringLiteral("storefront")),
                     palette::color(palette::kWarmRed));
    painter.setPen(Qt::white);
    painter.setFont(merovinFont(MerovinFontRole::subtitleBold));
    const QRectF nameBox(58, 14, kCardWidth - 72, 34);
    painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(business_, Qt::ElideRight, static_cast<int>(nameBox.width())));
    painter.restore();

    // Stamp strip.
    painter.setOpacity(baseOpacity);
    const QRectF strip(0, 60, kCardWidth, 74);
    painter.fillRect(strip, QColor(255, 255, 255, 38));
    const qreal mark = 38;
    const qreal stride = mark + 10;
    // Centres the row of marks: the stride is 48, so the first starts at (300 - 240) / 2 + 5 = 35
    // and the fifth ends at 35 + 192 + 38 = 265, leaving 35 pixels on both sides.
    const qreal startX = (kCardWidth - 5 * stride) / 2 + 5;
    for (int i = 0; i < 5; ++i) {
        const qreal p = introMarkProgress(i, enter_);
        if (p <= 0) {
            continue;
        }
        painter.save();
        // The eased progress overshoots 1 before it settles. The opacity is clamped for that
        // reason, while the scale below uses the raw value, so a mark swells slightly past its
        // full size and then springs back.
        painter.setOpacity(baseOpacity * std::clamp(p, 0.0, 1.0));
        const QPointF centre(startX + i * stride + mark / 2, strip.center().y());
        painter.translate(centre);
        painter.scale(0.4 + 0.6 * p, 0.4 + 0.6 * p);
        const QRectF circle(-mark / 2, -mark / 2, mark, mark);
        painter.setPen(QPen(QColor(255, 255, 255, 217), 1.6));
        // The first three marks are filled and get a star, as stamps already earned; the last two
        // stay empty rings.
        painter.setBrush(i < 3 ? QBrush(Qt::white) : QBrush(Qt::transparent));
        painter.drawEllipse(circle);
        if (i < 3) {
            paintMerovinIcon(painter, QRectF(-11.78, -11.78, 23.56, 23.56),
                             MerovinIcon::outlined(QStringLiteral("star")), palette::color(palette::kWarmRed));
        }
        painter.restore();
    }

    // Footer.
    const qreal footer = introStage(enter_, 0.6, 0.82);
    painter.save();
    painter.setOpacity(baseOpacity * footer);
    // The footer rises 12 pixels into place as it fades in.
    painter.translate(0, 12 * (1 - footer));
    painter.setPen(QColor(255, 255, 255, 153));
    painter.setFont(merovinFont(kWizardIntroPassLabelFont));
    painter.drawText(QRectF(14, 148, 150, 12), Qt::AlignLeft, texts::wizardIntroPassMemberLabel(*texts));
    painter.drawText(QRectF(kCardWidth - 114, 148, 100, 12), Qt::AlignRight, texts::wizardIntroPassPointsLabel(*texts));
    painter.setPen(Qt::white);
    painter.setFont(merovinFont(MerovinFontRole::title));
    painter.drawText(QRectF(14, 162, 170, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(member_, Qt::ElideRight, 170));
    painter.setFont(merovinFont(kWizardIntroPassPointsFont));
    painter.drawText(QRectF(kCardWidth - 114, 160, 100, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("240"));
    painter.restore();

    // Sample code.
    const qreal q = introStage(enter_, 0.8, 1);
    if (q > 0) {
        painter.save();
        painter.setOpacity(baseOpacity * q);
        const qreal box = kCode + 16;
        // The plate is 148 pixels square and ends 18 above the card's bottom edge, so its centre
        // lies at 372 - 18 - 74 = 280. Drawing around that centre lets the plate and code grow
        // from their middle.
        const QPointF centre(kCardWidth / 2, kCardHeight - 18 - box / 2);
        painter.translate(centre);
        painter.scale(0.6 + 0.4 * q, 0.6 + 0.4 * q);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(-box / 2, -box / 2, box, box), 12, 12);
        painter.fillPath(plate, Qt::white);
        paintFakeCode(painter, QRectF(-kCode / 2, -kCode / 2, kCode, kCode));
        painter.restore();
    }

    // Gloss.
    if (introGlossShown(enter_)) {
        painter.save();
        painter.setOpacity(baseOpacity);
        const qreal left = introGlossLeft(float_);
        // The band is 56 wide, so its centre is left + 28. Over one float loop that centre travels
        // from -52 to 408, from beyond the card's left edge to beyond its right one.
        painter.translate(left + 28, kCardHeight / 2);
        painter.rotate(0.35 * 180 / M_PI);
        QLinearGradient band(-28, 0, 28, 0);
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, 36));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        // Reaches 40 pixels past the card at both ends because the band is tilted by about 20
        // degrees. Its middle line still spans some 212 pixels above and below the centre, more
        // than the 186 needed.
        painter.fillRect(QRectF(-28, -kCardHeight / 2 - 40, 56, kCardHeight + 80), band);
        painter.restore();
    }
    painter.restore();
}

IntroStep::IntroStep(IntroStepInputs inputs, WizardAccountButton* account, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wizard-intro"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(page);
    const ScreenTexts texts(this);
    // A name of only spaces counts as missing and gives way to the sample text; otherwise the
    // trimmed name is shown.
    const QString business = inputs.businessName.trimmed().isEmpty() ? texts::wizardIntroPassBusinessName(*texts)
                                                                     : inputs.businessName.trimmed();
    const QString member =
        inputs.memberName.trimmed().isEmpty() ? texts::welcomePassLoyaltyHolder(*texts) : inputs.memberName.trimmed();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kWizardMetrics.introEdge, kWizardMetrics.introEdge, kWizardMetrics.introEdge,
                               kWizardMetrics.introEdge);
    column->setSpacing(0);
    // The account button is optional; without it the top row is left out altogether and the hero
    // gets the space.
    if (account != nullptr) {
        auto* top = new QHBoxLayout();
        top->addStretch(1);
        top->addWidget(account);
        column->addLayout(top);
    }
    hero_ = new IntroHero(business, member);
    // The only stretching item, so the hero takes the height left by the text and buttons. Its
    // minimum size hint of 0 lets it shrink on short screens, where fitScale() makes the drawing
    // smaller.
    column->addWidget(hero_, 1);
    column->addSpacing(kWizardMetrics.bodyGap);
    auto* headline = new MerovinText(texts::wizardIntroHeadline(*texts), merovinFont(kWizardHeadlineFont),
                                     palette::color(palette::kWhite), 0);
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);
    column->addSpacing(kWizardMetrics.introGapSmall);
    auto* subtitle = new MerovinText(texts::wizardIntroSubtitle(*texts), merovinFont(MerovinFontRole::body),
                                     palette::color(palette::kSecondary), 0);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    column->addSpacing(kWizardMetrics.introGapLarge);
    auto* start = new WizardGradientButton(texts::wizardGetStarted(*texts), inputs.onGetStarted);
    start->setObjectName(QStringLiteral("wizard-get-started"));
    column->addWidget(start);
    column->addSpacing(kWizardMetrics.gap);
    auto* skip = MerovinButton::text(texts::wizardSkipForNow(*texts), inputs.onSkip);
    skip->setObjectName(QStringLiteral("wizard-skip"));
    column->addWidget(skip, 0, Qt::AlignHCenter);

    enter_.setStartValue(0.0);
    enter_.setEndValue(1.0);
    enter_.setDuration(2600);
    float_.setStartValue(0.0);
    float_.setEndValue(1.0);
    float_.setDuration(7000);
    // A loop count of -1 repeats without end, so ticks go on after the entrance has finished.
    float_.setLoopCount(-1);
    // Either clock's tick passes on both current values, so the hero does not pair a new value
    // with a stale one.
    auto tick = [this] { hero_->setClocks(enter_.currentValue().toReal(), float_.currentValue().toReal()); };
    connect(&enter_, &QVariantAnimation::valueChanged, this, tick);
    connect(&float_, &QVariantAnimation::valueChanged, this, tick);
    if (inputs.animate) {
        enter_.start();
        float_.start();
    } else {
        // Shows the finished card as a still: everything revealed, no vertical offset, full scale
        // and a tilt of about 1 degree, from sin(0.6) × 0.03.
        hero_->setClocks(1, 0);
    }
}

} // namespace merovin
