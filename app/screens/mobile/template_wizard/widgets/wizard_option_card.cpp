/*
 * Provides two kinds of selectable card, which share one routine for background and border. A tap
 * only runs the callback given to the constructor; it does not change the selection. The owner
 * does that through setSelected or, for a whole group, through markChosenCard, which finds cards
 * by object name. Selection changes recolour the existing widgets, so no card is rebuilt.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_option_card.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace merovin {
namespace {

// Uses a painter of its own that ends on return. The callers rely on this, since Qt allows one
// active painter on a widget at a time and the base class paints next.
void paintCard(QWidget* card, bool selected)
{
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = selected ? kWizardMetrics.selectedBorder : kWizardMetrics.cardBorder;
    // A stroke is centred on its path, so half its width would fall outside the card. With a
    // border of 2 the box shrinks by 1 on each side and the whole line stays visible.
    const QRectF box = QRectF(card->rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, kWizardMetrics.cardRadius, kWizardMetrics.cardRadius);
    painter.fillPath(shape, selected ? palette::withOpacity(palette::kAccent, 0.1) : palette::color(palette::kSurface));
    painter.setPen(QPen(selected ? palette::color(palette::kAccent) : palette::color(palette::kLine), border));
    // No brush is set, so this strokes the outline and leaves the fill below it as it is.
    painter.drawPath(shape);
}

// The icon tile of a choice card: an accent gradient while selected, else the track colour.
class IconTile : public QWidget {
public:
    IconTile(const QString& icon, bool selected) : icon_(icon), selected_(selected)
    {
        setFixedSize(kWizardMetrics.choiceIcon, kWizardMetrics.choiceIcon);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSelected(bool selected)
    {
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kWizardMetrics.cardRadius, kWizardMetrics.cardRadius);
        if (selected_) {
            QLinearGradient fill(rect().topLeft(), rect().bottomRight());
            fill.setColorAt(0, palette::color(wizard_colors::kGradientStart));
            fill.setColorAt(1, palette::color(wizard_colors::kGradientEnd));
            painter.fillPath(shape, fill);
        } else {
            painter.fillPath(shape, palette::color(wizard_colors::kTrack));
        }
        // The icon takes half the tile and starts a quarter in: a tile of 48 gives a 24 wide icon
        // at 12, 12.
        const qreal side = width() / 2.0;
        paintMerovinIcon(painter, QRectF(side / 2, side / 2, side, side), MerovinIcon::outlined(icon_),
                         selected_ ? palette::color(palette::kWhite) : palette::color(palette::kLight));
    }

private:
    QString icon_;
    bool selected_;
};

} // namespace

WizardOptionCard::WizardOptionCard(QWidget* picture, const QString& label, bool selected, std::function<void()> onTap,
                                   QWidget* parent)
    : MerovinTapTarget(parent), selected_(selected)
{
    setRadius(kWizardMetrics.cardRadius);
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kWizardMetrics.cardPadding, kWizardMetrics.cardPadding, kWizardMetrics.cardPadding,
                               kWizardMetrics.cardPadding);
    column->setSpacing(kWizardMetrics.gap);
    if (picture != nullptr) {
        // Lets clicks on the picture and its children reach the card, which is the tap target.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A plain widget without a layout reports an invalid size hint and could collapse in the
        // column, so it gets a fixed box twice as wide as high. This also replaces a fixed size
        // set on such a widget beforehand, because the hint does not reflect it.
        if (!picture->sizeHint().isValid() || picture->sizeHint().height() <= 0) {
            picture->setFixedSize(kWizardMetrics.pictogram * 2, kWizardMetrics.pictogram);
        }
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    label_ = new MerovinText(label, merovinFont(MerovinFontRole::captionBold),
                             selected ? palette::color(palette::kAccent) : palette::color(palette::kLight), 2);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label_);
    setOnTap(std::move(onTap));
}

void WizardOptionCard::setSelected(bool selected)
{
    // The constructor has already applied the colours for the first state, so an unchanged value
    // needs no repaint.
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    label_->setColor(selected ? palette::color(palette::kAccent) : palette::color(palette::kLight));
    update();
}

void WizardOptionCard::paintEvent(QPaintEvent* event)
{
    // The card comes first, so that whatever the base class draws lies on top of it.
    paintCard(this, selected_);
    MerovinTapTarget::paintEvent(event);
}

WizardChoiceCard::WizardChoiceCard(const QString& icon, const QString& title, const QString& subtitle, bool selected,
                                   std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), selected_(selected)
{
    setRadius(kWizardMetrics.cardRadius);
    // Both texts are joined for screen readers, so "Title" and "More" are read as "Title. More".
    setAccessibleName(title + QStringLiteral(". ") + subtitle);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kWizardMetrics.bodySide, kWizardMetrics.bodySide, kWizardMetrics.bodySide,
                            kWizardMetrics.bodySide);
    row->setSpacing(kWizardMetrics.introGapSmall);
    auto* tile = new IconTile(icon, selected);
    tile_ = tile;
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(kWizardMetrics.halfGap);
    auto* heading = new MerovinText(title, merovinFont(MerovinFontRole::bodyBold),
                                    selected ? palette::color(palette::kAccent) : palette::color(palette::kWhite), 2);
    heading_ = heading;
    auto* line =
        new MerovinText(subtitle, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 0);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(heading);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    setOnTap(std::move(onTap));
}

void WizardChoiceCard::setSelected(bool selected)
{
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    // The header knows the tile only as a QWidget, because IconTile is local to this file. The
    // cast holds as long as the constructor, the one place that sets tile_, stores an IconTile
    // there.
    static_cast<IconTile*>(tile_)->setSelected(selected);
    heading_->setColor(selected ? palette::color(palette::kAccent) : palette::color(palette::kWhite));
    update();
}

void WizardChoiceCard::paintEvent(QPaintEvent* event)
{
    paintCard(this, selected_);
    MerovinTapTarget::paintEvent(event);
}

// Searches at any depth below row, but not row itself. The cards are not named here, so whoever
// creates them must set the object names. If no name matches, every card ends up unselected; if
// two cards share the chosen name, both are marked.
void markChosenCard(QWidget* row, const QString& chosen)
{
    for (auto* card : row->findChildren<WizardOptionCard*>()) {
        card->setSelected(card->objectName() == chosen);
    }
    for (auto* card : row->findChildren<WizardChoiceCard*>()) {
        card->setSelected(card->objectName() == chosen);
    }
}

} // namespace merovin
