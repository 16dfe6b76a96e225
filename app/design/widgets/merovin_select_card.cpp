#include "app/design/widgets/merovin_select_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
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
    setFixedSize(40, 40);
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
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, dimmed_ ? withOpacity(kLine, 0.6) : color(kLine));
    if (!image_.isNull()) {
        p.setClipPath(shape);
        const QImage scaled = image_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.setClipping(false);
    } else {
        paintMerovinIcon(p, QRectF(10, 10, 20, 20), icon_, dimmed_ ? color(kMuted) : color(kAccent));
    }
    if (selected_) {
        p.setPen(QPen(color(kAccent), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    }
}

MerovinSelectCard::MerovinSelectCard(const MerovinSelectCardData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    setObjectName("merovin-select-card");
    setProperty("merovinSelected", d.selected);
    setRadius(12);
    setFill(color(kSurface));
    setBorder(d.selected ? color(kAccent) : color(kLine), d.selected ? 1.5 : 1);
    setHoverFill(withOpacity(kWhite, 0.04));
    setFocusRing(12, 3);
    auto [row, texts] = merovinTileRow(this, QMargins(12, 12, 12, 12), d.leading);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(new MerovinText(d.title, merovinFont(16, d.selected ? 700 : 500), Qt::white));
    if (d.badge && !d.badge->isEmpty()) {
        titleLine->addWidget(new MerovinBadge(*d.badge, MerovinBadgeTone::brand));
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(2);
        texts->addWidget(new MerovinText(*d.subtitle, merovinFont(12), color(kSecondary), d.subtitleMaxLines));
    }
    row->addLayout(texts, 1);
    if (d.trailing) {
        row->addSpacing(8);
        row->addWidget(d.trailing);
    }
    row->addSpacing(8);
    auto* check = new QWidget;
    check->setObjectName("merovin-select-check");
    check->setFixedSize(24, 24);
    if (d.selected) {
        auto* layout = new QVBoxLayout(check);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new MerovinIconView(MerovinIcon::filled("check_circle"), 24, color(kAccent)));
    }
    row->addWidget(check, 0, Qt::AlignVCenter);
    setOnTap(d.onTap);
    setDimmed(d.dimmed);
    setAccessibleName(d.title);
}

MerovinOrderLeading::MerovinOrderLeading(int position, bool draggable, bool highlighted, bool enabled, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("merovin-order-leading");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    handle_ = new MerovinIconView(MerovinIcon::filled("drag_indicator"), 20,
                                  draggable ? color(kMuted) : QColor(Qt::transparent));
    handle_->setObjectName("merovin-drag-handle");
    handle_->setAttribute(Qt::WA_TransparentForMouseEvents, !draggable);
    handle_->setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    row->addWidget(handle_);
    QColor fill = color(kLine);
    if (enabled) {
        fill = withOpacity(kAccent, highlighted ? 0.20 : 0.12);
    }
    auto* box = new MerovinBox(fill, highlighted ? color(kAccent) : QColor(Qt::transparent), highlighted ? 1 : 0, 8);
    box->setFixedSize(36, 36);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* number =
        new MerovinText(QString::number(position + 1), merovinFont(14, 700), enabled ? color(kAccent) : color(kMuted));
    number->setObjectName("merovin-order-number");
    number->setAlignment(Qt::AlignCenter);
    boxLayout->addWidget(number);
    row->addWidget(box);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace merovin
