/*
 * Builds the selectable card and two leading parts for rows: an image tile and a numbered box. The
 * card and the numbered box assemble child widgets in their constructors from values read once, so
 * the look of a selected or highlighted state is fixed when they are built. The image tile paints
 * itself instead, and an image can arrive later through setImage(), which stores it and asks for a
 * repaint. Until then the tile draws its icon.
 */
#include "app/design/widgets/merovin_select_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_select_card_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinImageTile::MerovinImageTile(const std::optional<QString>& imageUrl, const MerovinIcon& icon, bool dimmed,
                                   bool selected, QWidget* parent)
    : QWidget(parent), icon_(icon), dimmed_(dimmed), selected_(selected)
{
    setObjectName("merovin-image-tile");
    setFixedSize(kImageTileMetrics.size, kImageTileMetrics.size);
    // The address is only published as a property; nothing is loaded here. An absent or empty
    // address leaves the property unset.
    if (imageUrl && !imageUrl->isEmpty()) {
        setProperty("merovinImageUrl", *imageUrl);
    }
}

void MerovinImageTile::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void MerovinImageTile::paintEvent(QPaintEvent*)
{
    const MerovinImageTileMetrics& m = kImageTileMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m.radius, m.radius);
    // The fill goes down first, so it shows behind the icon and through transparent parts of an
    // image. Dimming changes this fill and the icon colour, while a loaded image is drawn at full
    // strength.
    p.fillPath(shape, dimmed_ ? withOpacity(kLine, m.dimmedOpacity) : color(kLine));
    if (!image_.isNull()) {
        p.setClipPath(shape);
        // The image covers the whole tile and its overflow is centred. On a 40 by 40 tile a 200 by
        // 100 image becomes 80 by 40 and is drawn at x = (40 - 80) / 2 = -20, and the clip cuts 20
        // off each side.
        const QImage scaled = image_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.setClipping(false);
    } else {
        paintMerovinIcon(p, QRectF(m.iconInset, m.iconInset, m.icon, m.icon), icon_,
                         dimmed_ ? color(kMuted) : color(kAccent));
    }
    if (selected_) {
        p.setPen(QPen(color(kAccent), m.selectedBorder));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the outline is moved in by half its width to stay
        // inside the widget: a border of 2 is inset by 1.
        const qreal half = m.selectedBorder / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m.radius, m.radius);
    }
}

MerovinSelectCard::MerovinSelectCard(const MerovinSelectCardData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    const MerovinSelectCardMetrics& m = kSelectCardMetrics;
    setObjectName("merovin-select-card");
    setProperty("merovinSelected", d.selected);
    setRadius(m.radius);
    setFill(color(kSurface));
    setBorder(d.selected ? color(kAccent) : color(kLine), d.selected ? m.selectedBorder : m.border);
    setHoverFill(withOpacity(kWhite, m.hoverOpacity));
    setFocusRing(m.radius, m.ringGap);
    auto [row, texts] = merovinTileRow(this, m.padding, d.leading);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(m.gap);
    titleLine->addWidget(new MerovinText(
        d.title, merovinFont(m.title.size, d.selected ? m.selectedTitleWeight : m.title.weight), Qt::white));
    if (d.badge && !d.badge->isEmpty()) {
        titleLine->addWidget(new MerovinBadge(*d.badge, MerovinBadgeTone::brand));
    }
    // The stretch keeps the badge right behind the title instead of spreading both over the line.
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(m.subtitleGap);
        texts->addWidget(new MerovinText(*d.subtitle, merovinFont(m.subtitle), color(kSecondary), d.subtitleMaxLines));
    }
    // The texts take all spare width, which pushes the trailing button and the check to the end of
    // the row.
    row->addLayout(texts, 1);
    if (d.trailing) {
        row->addSpacing(m.gap);
        row->addWidget(d.trailing);
    }
    row->addSpacing(m.gap);
    // The check's box is added even when the card is not selected, so selected and unselected
    // cards leave the same width for their texts.
    auto* check = new QWidget;
    check->setObjectName("merovin-select-check");
    check->setFixedSize(m.check, m.check);
    if (d.selected) {
        auto* layout = new QVBoxLayout(check);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new MerovinIconView(MerovinIcon::filled("check_circle"), m.check, color(kAccent)));
    }
    row->addWidget(check, 0, Qt::AlignVCenter);
    setOnTap(d.onTap);
    setDimmed(d.dimmed);
    setAccessibleName(d.title);
}

MerovinOrderLeading::MerovinOrderLeading(int position, bool draggable, bool highlighted, bool enabled, QWidget* parent)
    : QWidget(parent)
{
    const MerovinOrderLeadingMetrics& m = kOrderLeadingMetrics;
    setObjectName("merovin-order-leading");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m.gap);
    // The handle keeps its place when dragging is off and is merely drawn transparent, so the
    // numbers of draggable and fixed rows line up.
    handle_ = new MerovinIconView(MerovinIcon::filled("drag_indicator"), m.handle,
                                  draggable ? color(kMuted) : QColor(Qt::transparent));
    handle_->setObjectName("merovin-drag-handle");
    // Without dragging, mouse events pass through the invisible handle to what lies under it.
    handle_->setAttribute(Qt::WA_TransparentForMouseEvents, !draggable);
    handle_->setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    row->addWidget(handle_);
    QColor fill = color(kLine);
    // Being disabled wins over the highlight for the fill but not for the border: a disabled,
    // highlighted box has the line fill with an accent border.
    if (enabled) {
        fill = withOpacity(kAccent, highlighted ? m.highlightedFillOpacity : m.fillOpacity);
    }
    auto* box = new MerovinBox(fill, highlighted ? color(kAccent) : QColor(Qt::transparent),
                               highlighted ? m.highlightedBorder : 0, m.radius);
    box->setFixedSize(m.box, m.box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* number =
        new MerovinText(QString::number(position + 1), merovinFont(m.number), enabled ? color(kAccent) : color(kMuted));
    number->setObjectName("merovin-order-number");
    number->setAlignment(Qt::AlignCenter);
    boxLayout->addWidget(number);
    row->addWidget(box);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace merovin
