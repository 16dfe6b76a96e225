/*
 * Offers the images of one kind in a grid and closes its sheet with the one picked or uploaded.
 * The grid holds the caller's extras first, then the built-in images, then the upload tile. The
 * constructor draws what is known at once and starts loading the built-ins; the load and the
 * upload then change builtIns_ or uploading_ and refresh the grid. openDesignerImageChooser()
 * wraps the chooser in a sheet and awaits its result.
 */
#include "app/screens/template_designer/images/designer_image_chooser.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/screens/template_designer/images/designer_image_rules.h"
#include "app/screens/template_designer/images/designer_image_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {
namespace {

// One tile of the grid, sized by the grid's width: the image (or the upload mark) with its border and, when
// chosen, the check mark.
class ChooserTile : public MerovinTapTarget {
public:
    ChooserTile(double aspect, bool selected) : aspect_(aspect), selected_(selected)
    {
        setRadius(kDesignerMetrics.tileRadius);
        setFill(palette::color(palette::kSurface));
        // Hovering shows in the border alone, so the hover fill is switched off.
        setHoverFill(Qt::transparent);
        connect(this, &MerovinTapTarget::hoverChanged, this, [this](bool) { refreshBorder(); });
        refreshBorder();
    }

    // Derives the height from the width: 200 wide at an aspect of 2 gives 100. Direct children
    // with the "fills" property are stretched over the tile; others, such as the check mark, keep
    // their size and place.
    void fitWidth(int width)
    {
        setFixedSize(width, qRound(width / aspect_));
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->property("fills").toBool()) {
                // The inset of one pixel leaves the plain tile's border uncovered.
                const int inset = kDesignerMetrics.tileBorder;
                child->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
            }
        }
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Focus has already moved when this event arrives, so hasFocus() in refreshBorder() gives
        // the new state.
        MerovinTapTarget::focusInEvent(event);
        refreshBorder();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        MerovinTapTarget::focusOutEvent(event);
        refreshBorder();
    }

private:
    void refreshBorder()
    {
        // Selection wins over hover and focus: a chosen tile keeps its accent border in both
        // cases.
        if (selected_) {
            setBorder(palette::color(palette::kAccent), kDesignerMetrics.chosenTileBorder);
        } else {
            setBorder(palette::color(hovered() || hasFocus() ? palette::kStrongLine : palette::kLine),
                      kDesignerMetrics.tileBorder);
        }
    }

    double aspect_;
    bool selected_;
};

// The check mark in the top right corner of a chosen tile.
class ChosenMark : public QWidget {
public:
    explicit ChosenMark(QWidget* parent) : QWidget(parent)
    {
        // Lets a click on the mark reach the tile beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kDesignerMetrics.chooserCheck, kDesignerMetrics.chooserCheck);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::color(palette::kAccent));
        painter.drawEllipse(rect());
        paintMerovinIcon(painter, QRectF(rect()).adjusted(3, 3, -3, -3), MerovinIcon::rounded(QStringLiteral("check")),
                         palette::color(palette::kWhite));
    }
};

// The text of an upload tile: the mark (a spinner while uploading) above "Upload your own".
QWidget* uploadFace(bool uploading, const QString& label)
{
    auto* face = new QWidget();
    // The tile holding this face takes the clicks, not the face or what is in it.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(QMargins());
    column->setSpacing(kDesignerMetrics.tileLabelGap);
    // This stretch and the one at the end centre the mark and the text vertically.
    column->addStretch(1);
    if (uploading) {
        column->addWidget(new MerovinSpinner(kDesignerMetrics.tileSpinner, palette::color(palette::kAccent)), 0,
                          Qt::AlignHCenter);
    } else {
        column->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("upload")), kDesignerMetrics.tileIcon,
                                              palette::color(palette::kLight)),
                          0, Qt::AlignHCenter);
    }
    auto* text =
        new MerovinText(label, merovinFont(MerovinFontRole::captionStrong), palette::color(palette::kLight), 2);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    return face;
}

// Shows the upload tile as idle or uploading, its face made anew.
void showUploadFace(ChooserTile* upload, bool uploading, const QString& label, std::function<void()> onTap,
                    int tileWidth)
{
    for (QWidget* old : upload->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (old->property("fills").toBool()) {
            // Deleted at once instead of later, so that fitWidth() below finds only the new face.
            // The loop runs over a separate list, which the deletion does not disturb.
            delete old;
        }
    }
    QWidget* face = uploadFace(uploading, label);
    face->setParent(upload);
    // Must be set before fitWidth(), which would otherwise leave the face without a geometry.
    face->setProperty("fills", true);
    // A child added to a parent that is already visible stays hidden until it is shown.
    face->show();
    // An empty function while uploading means a tap cannot start a second upload.
    upload->setOnTap(uploading ? std::function<void()>() : std::move(onTap));
    upload->fitWidth(tileWidth);
}

} // namespace

DesignerImageChooser::DesignerImageChooser(DesignerChooserInputs inputs, QWidget* parent)
    : SheetBase(parent), inputs_(std::move(inputs)), grid_(new QGridLayout())
{
    setObjectName(QStringLiteral("designer-image-chooser"));
    setMaximumSize(kDesignerMetrics.chooserMaxWidth, kDesignerMetrics.chooserMaxHeight);
    // Drawn before the load starts, so the extras and the upload tile are there while the
    // built-ins are still on their way.
    refreshNow();
    if (inputs_.services.assets) {
        scope_.start([this] { return loadBuiltIns(); });
    }
}

// Gives grid_ its parent layout and sets cancel_. refresh() uses both, so it asks for the frame
// before it touches any tile.
QWidget* DesignerImageChooser::buildFrame()
{
    const ScreenTexts texts(this);
    auto* frame = new QWidget();
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(kDesignerMetrics.rowGap);
    // Any kind other than "banner" gets the stamp title.
    const bool banner = inputs_.kind == QLatin1String("banner");
    column->addWidget(new MerovinText(banner ? texts::wizardChooseBanner(*texts) : texts::wizardChooseStamp(*texts),
                                      merovinFont(MerovinFontRole::title), palette::color(palette::kWhite), 1));
    auto* gridHost = new QWidget();
    gridHost->setAutoFillBackground(false);
    auto* gridColumn = new QVBoxLayout(gridHost);
    gridColumn->setContentsMargins(QMargins());
    grid_->setContentsMargins(QMargins());
    grid_->setSpacing(kDesignerMetrics.chooserGap);
    gridColumn->addLayout(grid_);
    gridColumn->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("image-chooser-grid"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(gridHost);
    scroll->setFixedHeight(kDesignerMetrics.chooserGridHeight);
    // 760 - 2 * 24 = 712, the same width from which refresh() computes the tiles; the two must
    // stay equal for the columns to fit.
    scroll->setMinimumWidth(kDesignerMetrics.chooserMaxWidth - 2 * kDesignerMetrics.sectionGap);
    gridHost->setObjectName(QStringLiteral("image-chooser-content"));
    scroll->viewport()->setObjectName(QStringLiteral("image-chooser-viewport"));
    // The viewport and the content are matched by the object names set above. Without these rules
    // their own backgrounds could cover the sheet.
    scroll->setStyleSheet(QStringLiteral("QScrollArea,#image-chooser-viewport,#image-chooser-content"
                                         "{background:transparent;border:none;}"));
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = MerovinButton::secondary(texts::cancel(*texts), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("image-chooser-cancel"));
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    return frame;
}

QCoro::Task<> DesignerImageChooser::loadBuiltIns()
{
    QCoro::Task<std::vector<TemplateAsset>> asking = inputs_.services.assets(inputs_.kind);
    std::vector<TemplateAsset> found = co_await std::move(asking);
    // Stored only once the answer is there; the refresh then puts these images after the extras
    // and moves the upload tile behind them.
    builtIns_ = std::move(found);
    refreshNow();
}

// Puts a tile into the cell of its index: with three columns, index 5 is row 1, column 2. A tile
// already there is left alone, so a refresh does not disturb it.
void DesignerImageChooser::place(QWidget* tile, int index, int columns)
{
    const int at = grid_->indexOf(tile);
    if (at >= 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid_->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        if (row == index / columns && column == index % columns) {
            return;
        }
        // Takes only the layout's item away; the tile itself lives on and is added again at its
        // new cell.
        grid_->removeWidget(tile);
    }
    grid_->addWidget(tile, index / columns, index % columns, Qt::AlignLeft | Qt::AlignTop);
}

void DesignerImageChooser::refresh()
{
    QWidget* frame = row(QStringLiteral("frame"), true, [this] { return buildFrame(); });
    const ScreenTexts texts(this);
    const int columns = chooserColumns(inputs_.kind);
    const double aspect = chooserTileAspect(inputs_.kind);
    const int available = kDesignerMetrics.chooserMaxWidth - 2 * kDesignerMetrics.sectionGap;
    // The gaps lie between the columns, one fewer than there are columns: with three, (712 - 2 *
    // 8) / 3 = 232. The division rounds down, so a row never exceeds the available width.
    const int tileWidth = (available - (columns - 1) * kDesignerMetrics.chooserGap) / columns;
    // Stays empty without a current image or without its preview address, and then no tile is
    // selected.
    const std::optional<QString> currentUrl = inputs_.current ? inputs_.current->preview : std::nullopt;
    int index = 0;
    std::vector<TemplateAsset> shown = inputs_.extras;
    shown.insert(shown.end(), builtIns_.begin(), builtIns_.end());
    for (const TemplateAsset& asset : shown) {
        const bool selected = currentUrl && *currentUrl == asset.url;
        // Holds what a tile's look depends on between refreshes: both addresses and the selection.
        // The id is part of the key, and the sizes follow from the kind.
        const QStringList view{asset.url, asset.thumbUrl, selected ? QStringLiteral("selected") : QString()};
        place(row(QStringLiteral("chooser-tile-%1-%2").arg(inputs_.kind, asset.id), view,
                  [&] { return assetTile(asset, selected, aspect, tileWidth); }),
              index++, columns);
    }
    const QString uploadLabel = texts::wizardUploadYourOwn(*texts);
    // Captures only `this`, because the tile keeps the function after refresh() has returned. The
    // lambdas that capture by reference may run only during this call.
    const auto onUpload = [this] { startUpload(); };
    const auto makeUpload = [&] {
        auto* upload = new ChooserTile(aspect, false);
        upload->setObjectName(QStringLiteral("chooser-upload-tile-") + inputs_.kind);
        upload->setAccessibleName(uploadLabel);
        showUploadFace(upload, uploading_, uploadLabel, onUpload, tileWidth);
        return upload;
    };
    // The upload tile stays through an upload, its face turned to the spinner in place.
    place(row(QStringLiteral("upload"), uploading_, makeUpload,
              [&](QWidget* upload, bool) {
                  // The cast holds because makeUpload, which creates a ChooserTile, is the only
                  // maker under this key.
                  showUploadFace(static_cast<ChooserTile*>(upload), uploading_, uploadLabel, onUpload, tileWidth);
                  return true;
              }),
          index, columns);
    // Tiles keep their width and pack to the left.
    for (int column = 0; column < columns; ++column) {
        grid_->setColumnStretch(column, 0);
    }
    // One extra column behind the last tile takes all the spare width.
    grid_->setColumnStretch(columns, 1);
    // Cancel is disabled during an upload; one that ends without an image refreshes the chooser
    // and enables it again.
    cancel_->setEnabled(!uploading_);
    // Only the frame is listed as a row, since the tiles sit in the grid inside it.
    showRows({frame});
}

QWidget* DesignerImageChooser::assetTile(const TemplateAsset& asset, bool selected, double aspect, int tileWidth)
{
    auto* tile = new ChooserTile(aspect, selected);
    tile->setObjectName(QStringLiteral("chooser-tile-%1-%2").arg(inputs_.kind, asset.id));
    tile->setAccessibleName(asset.id);
    // Prefers the small image and falls back to the full one; if both addresses are empty, the
    // view gets no source.
    const QString address = asset.thumbUrl.isEmpty() ? asset.url : asset.thumbUrl;
    std::optional<PassImageSource> source;
    if (!address.isEmpty()) {
        source = PassImageSource{address, QByteArray()};
    }
    auto* view = new DesignerImageView(source, inputs_.services.fetch, true, tile);
    view->setProperty("fills", true);
    if (selected) {
        auto* mark = new ChosenMark(tile);
        // Uses tileWidth because the tile itself gets its size only in fitWidth() below. For a
        // tile of 232 the mark lands at 232 - 20 - 8 = 204.
        mark->move(tileWidth - mark->width() - kDesignerMetrics.smallGap, kDesignerMetrics.smallGap);
        mark->raise();
    }
    // The asset is captured by copy, as the list it comes from is local to refresh().
    tile->setOnTap([this, asset] { choose(asset); });
    tile->fitWidth(tileWidth);
    return tile;
}

void DesignerImageChooser::choose(const TemplateAsset& asset)
{
    WizardImage image;
    // The full address goes into the preview, the field refresh() compares with asset.url, so the
    // same image shows as selected when it is passed in as current.
    image.preview = asset.url;
    closeMerovinSheetWith(this, image);
}

void DesignerImageChooser::startUpload()
{
    if (uploading_ || !inputs_.upload) {
        return;
    }
    // Set and drawn before the upload is called, so that even a callback that runs at once finds
    // the state it has to reset.
    uploading_ = true;
    refreshNow();
    QPointer<DesignerImageChooser> self(this);
    inputs_.upload([self](std::optional<WizardImage> image) {
        // The chooser may be gone by the time the upload ends; the result is then dropped.
        if (!self) {
            return;
        }
        self->uploading_ = false;
        // An image closes the sheet; without one the chooser stays open and its upload tile can be
        // tapped again.
        if (image) {
            closeMerovinSheetWith(self.data(), *image);
            return;
        }
        self->refreshNow();
    });
}

QCoro::Task<std::optional<WizardImage>> openDesignerImageChooser(QWidget* context, DesignerChooserInputs inputs)
{
    MerovinSheetOptions options;
    options.maxWidth = kDesignerMetrics.chooserMaxWidth;
    // The builder holds its own copy of the inputs and passes a copy to each chooser it makes, so
    // it does not depend on the caller's object.
    MerovinSheetBuilder build = [inputs]() -> QWidget* {
        return new MerovinSheetChrome(new DesignerImageChooser(inputs));
    };
    QCoro::Task<std::optional<WizardImage>> shown = showMerovinSheet<WizardImage>(context, build, options);
    std::optional<WizardImage> chosen = co_await std::move(shown);
    co_return chosen;
}

} // namespace merovin
