/*
 * Builds the tile from stacked children: the image view at the bottom, the overlay above it and,
 * during an upload, a spinner on top. The constructor and show() feed in the state, showUploading
 * adds or removes the spinner, and refreshLook turns upload, hover and focus into the overlay's
 * flags and the border colour. Since refreshLook reads uploading_, it has to run after
 * showUploading.
 */
#include "app/screens/template_designer/images/designer_image_tile.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/designer_texts.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QPainter>

namespace merovin {
namespace {

inline constexpr int kDimAlpha = 140;
inline constexpr int kInset = 12;

// The dimming over the image and, while hovered and idle, the upload mark with "Choose".
class TileOverlay : public QWidget {
public:
    // Covers the whole tile, so it lets the mouse through; otherwise it would take the hover and
    // the clicks meant for the tile.
    explicit TileOverlay(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    bool dimmed = false;
    // Has an effect only together with dimmed, because paintEvent returns early without it.
    bool choose = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!dimmed) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, kDimAlpha));
        painter.drawRoundedRect(rect(), kDesignerMetrics.tileRadius, kDesignerMetrics.tileRadius);
        if (!choose) {
            return;
        }
        const int icon = kDesignerMetrics.tileIcon;
        // The icon's lower edge lies on the middle line and the label starts tileLabelGap below
        // it, so the pair reads as one block around the centre.
        const QRectF box((width() - icon) / 2.0, height() / 2.0 - icon, icon, icon);
        paintMerovinIcon(painter, box, MerovinIcon::rounded(QStringLiteral("upload")), palette::color(palette::kWhite));
        const ScreenTexts texts(this);
        painter.setPen(palette::color(palette::kWhite));
        painter.setFont(merovinFont(MerovinFontRole::labelStrong));
        painter.drawText(QRectF(0, height() / 2.0 + kDesignerMetrics.tileLabelGap, width(), height() / 2.0),
                         Qt::AlignHCenter | Qt::AlignTop, texts::designerChooseImage(*texts));
    }
};

} // namespace

DesignerImageTile::DesignerImageTile(const QString& label, std::optional<PassImageSource> image,
                                     DesignerImageView::Fetch fetch, bool fill, bool uploading,
                                     std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), uploading_(uploading), fill_(fill),
      view_(new DesignerImageView(std::move(image), std::move(fetch), fill, this)), overlay_(new TileOverlay(this))
{
    // Set before showUploading, which centres the spinner by the tile's current width and height.
    setFixedSize(kDesignerMetrics.tile, kDesignerMetrics.tile);
    setRadius(kDesignerMetrics.tileRadius);
    setFill(palette::color(palette::kSurface));
    setHoverFill(Qt::transparent);
    setAccessibleName(label);
    setToolTip(label);
    showUploading(uploading);
    setOnTap(std::move(onTap));
    connect(this, &MerovinTapTarget::hoverChanged, this, [this](bool) { refreshLook(); });
    refreshLook();
}

void DesignerImageTile::show(std::optional<PassImageSource> image, bool uploading, std::function<void()> onTap)
{
    view_->setSource(std::move(image));
    showUploading(uploading);
    setOnTap(std::move(onTap));
    refreshLook();
}

void DesignerImageTile::showUploading(bool uploading)
{
    uploading_ = uploading;
    // The spinner exists exactly while uploading_ is true, so a repeated call with the same state
    // neither stacks a second one nor deletes twice.
    if (uploading_ && spinner_ == nullptr) {
        spinner_ = new MerovinSpinner(kDesignerMetrics.tileSpinner, palette::color(palette::kAccent), 2, this);
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
        spinner_->raise();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        spinner_->show();
    } else if (!uploading_ && spinner_ != nullptr) {
        delete spinner_;
        spinner_ = nullptr;
    }
}

void DesignerImageTile::resizeEvent(QResizeEvent* event)
{
    MerovinTapTarget::resizeEvent(event);
    // A filling image (the banner) runs to the border; the others sit inset.
    const int inset = fill_ ? kDesignerMetrics.tileBorder : kInset;
    view_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    overlay_->setGeometry(rect());
    // Raising the overlay would cover the spinner, so the spinner is raised again after it.
    overlay_->raise();
    if (spinner_ != nullptr) {
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
        spinner_->raise();
    }
}

void DesignerImageTile::focusInEvent(QFocusEvent* event)
{
    MerovinTapTarget::focusInEvent(event);
    refreshLook();
}

void DesignerImageTile::focusOutEvent(QFocusEvent* event)
{
    MerovinTapTarget::focusOutEvent(event);
    refreshLook();
}

void DesignerImageTile::refreshLook()
{
    auto* overlay = static_cast<TileOverlay*>(overlay_);
    // An upload outranks hover and focus: a hovered tile that is uploading is dimmed, but gets
    // neither the "Choose" mark nor the accent border.
    const bool highlighted = !uploading_ && (hovered() || hasFocus());
    overlay->dimmed = uploading_ || highlighted;
    overlay->choose = highlighted;
    setBorder(highlighted ? palette::color(palette::kAccent) : palette::color(palette::kLine),
              kDesignerMetrics.tileBorder);
    overlay->update();
    update();
}

} // namespace merovin
