/*
 * Lets the user pick one image of a kind from a grid of tiles and returns it through a coroutine.
 * chooseWizardImage opens the sheet, whose constructor shows the built-in images first and then
 * starts loading the library; the loaded list arrives in fill, which refreshes again. A refresh
 * collects one tile per image plus the upload tile, and placeTiles lays them into grid_. A tap on
 * an image or a finished upload closes the sheet with a WizardImage, and uploading_ holds back
 * image taps while an upload runs.
 */
#include "app/screens/mobile/template_wizard/widgets/image_chooser_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {
namespace {

// The accent border and check mark of the selected tile, drawn over the tile's picture.
class SelectionMark : public QWidget {
public:
    explicit SelectionMark(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("chooser-tile-selected"));
        // The mark covers the whole tile, so without this it would catch the taps meant for the
        // tile below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Qt centres a stroke on its path, so half of this doubled pen, one selectedBorder, lies
        // inside the rectangle; the outer half is clipped where it passes the widget's edge.
        painter.setPen(QPen(palette::color(palette::kAccent), kWizardMetrics.selectedBorder * 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kWizardMetrics.cardRadius,
                                kWizardMetrics.cardRadius);
        const qreal badge = kWizardMetrics.badge;
        // Placed from the right edge, so the badge stays in the top right corner at any tile
        // width.
        const QRectF mark(width() - badge - kWizardMetrics.halfGap, kWizardMetrics.halfGap, badge, badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::color(palette::kAccent));
        painter.drawEllipse(mark);
        // The inset of 3 on each side leaves a ring of the accent circle around the check.
        paintMerovinIcon(painter, mark.adjusted(3, 3, -3, -3), MerovinIcon::filled(QStringLiteral("check")),
                         palette::color(palette::kWhite));
    }
};

// A tile that keeps the kind's width to height.
class ChooserTile : public MerovinTapTarget {
public:
    ChooserTile(ChooserGridShape shape, bool selected) : shape_(shape)
    {
        setRadius(kWizardMetrics.cardRadius);
        setFill(palette::color(wizard_colors::kTrack));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A starting height for the time before the grid gives a width: four tile widths shared
        // among the columns, so 4/3 of a tile for three columns and 2 for two. resizeEvent
        // replaces it with the height for the real width.
        setFixedHeight(heightForWidth(kWizardMetrics.tile * 4 / shape.columns));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(QMargins());
        // The mark is a child outside the layout, so resizeEvent has to give it its geometry.
        if (selected) {
            mark_ = new SelectionMark(this);
        }
    }
    bool hasHeightForWidth() const override { return true; }
    // Multiplies before dividing, as height / width alone would truncate to 0 for a banner. A
    // width of 300 gives 300 * 1 / 3 = 100 for a banner, and 210 gives 210 * 586 / 421 = 292 for
    // artwork.
    int heightForWidth(int width) const override { return width * shape_.height / shape_.width; }
    QSize sizeHint() const override { return {kWizardMetrics.tile, heightForWidth(kWizardMetrics.tile)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        MerovinTapTarget::resizeEvent(event);
        // Keeps the kind's width to height as the grid gives the width.
        const int height = heightForWidth(width());
        // Setting the height causes another resize event. The target depends on the width alone,
        // so the second pass finds it already met and stops.
        if (height != this->height()) {
            setFixedHeight(height);
        }
        if (mark_ != nullptr) {
            mark_->setGeometry(rect());
            // The picture is added to the tile after the mark was created and so stacks above it;
            // raising brings the mark back on top.
            mark_->raise();
        }
    }

private:
    ChooserGridShape shape_;
    QWidget* mark_ = nullptr;
};

} // namespace

ChooserGridShape chooserGridShape(const QString& kind)
{
    if (kind == QLatin1String("banner")) {
        return {1, 3, 1};
    }
    if (kind == QLatin1String("artwork")) {
        return {2, 421, 586};
    }
    // Any other kind, an unknown one included, gets three columns of square tiles.
    return {3, 1, 1};
}

ImageChooserSheet::ImageChooserSheet(ImageChooserInputs inputs, QWidget* parent)
    : SheetBase(parent), inputs_(std::move(inputs)), grid_(new QGridLayout())
{
    setObjectName(QStringLiteral("image-chooser-sheet"));
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, palette::color(wizard_colors::kSheet));
    setPalette(surface);
    // Runs before the load starts, so the built-in images and the upload tile don't wait for the
    // library.
    refreshNow();
    // Without a loader the sheet keeps to the built-in images and the upload tile.
    if (inputs_.assets) {
        scope_.start([assets = inputs_.assets, kind = inputs_.kind]() { return assets(kind); },
                     [this](const std::vector<TemplateAsset>& library) { fill(library); });
    }
}

QWidget* ImageChooserSheet::buildFrame()
{
    const ScreenTexts texts(this);
    auto* frame = new QWidget();
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kWizardMetrics.sheetPadding);
    column->setSpacing(kWizardMetrics.introGapSmall);
    const QString title = inputs_.kind == QLatin1String("banner")    ? texts::wizardChooseBanner(*texts)
                          : inputs_.kind == QLatin1String("artwork") ? texts::wizardChoosePoster(*texts)
                                                                     : texts::wizardChooseStamp(*texts);
    column->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::subtitleBold), palette::color(palette::kWhite)));
    auto* gridBox = new QWidget();
    gridBox->setObjectName(QStringLiteral("image-chooser-grid"));
    grid_->setContentsMargins(QMargins());
    grid_->setSpacing(kWizardMetrics.gap);
    // grid_ was created without a parent; from here on gridBox owns it.
    gridBox->setLayout(grid_);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(gridBox);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the widget's background fill on. With both fills off,
    // the sheet's own colour shows behind the tiles.
    gridBox->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    return frame;
}

void ImageChooserSheet::fill(const std::vector<TemplateAsset>& library)
{
    // handleUpload passes libraryShown_ itself, which leaves the list as it was and just brings
    // about the refresh.
    libraryShown_ = library;
    refreshNow();
}

void ImageChooserSheet::refresh()
{
    // The key is a constant because nothing in the frame depends on changing state; what changes
    // sits in grid_.
    QWidget* frame = row(QStringLiteral("frame"), true, [this] { return buildFrame(); });
    const std::vector<TemplateAsset>& library = libraryShown_;
    const ChooserGridShape shape = chooserGridShape(inputs_.kind);
    std::vector<TemplateAsset> all = inputs_.builtIns;
    all.insert(all.end(), library.begin(), library.end());
    // Selection is decided by comparing the current image's preview with an asset's url. With no
    // current image or no preview, no tile is marked.
    const std::optional<QString> currentUrl = inputs_.current ? inputs_.current->preview : std::nullopt;
    QList<QWidget*> tiles;
    // A tile whose image stays keeps its widget, and the focus on it, as the library arrives.
    for (const TemplateAsset& asset : all) {
        const QString name = QStringLiteral("chooser-tile-%1-%2").arg(inputs_.kind, asset.id);
        const bool selected = currentUrl && *currentUrl == asset.url;
        // The key pairs the asset with its selected state, so a change in either calls for a new
        // tile. The builder captures locals by reference and may therefore run only during this
        // call, while the tap handler outlives it and holds its own copy of chosen.
        tiles.append(row(name, std::pair<TemplateAsset, bool>(asset, selected), [&] {
            auto* tile = new ChooserTile(shape, selected);
            tile->setObjectName(name);
            const QString shown = asset.thumbUrl.isEmpty() ? asset.url : asset.thumbUrl;
            std::optional<PassImageSource> source;
            if (!shown.isEmpty()) {
                source = PassImageSource{shown, {}};
            }
            WizardImageBoxStyle style;
            style.fill = true;
            style.radius = kWizardMetrics.cardRadius;
            tile->layout()->addWidget(new WizardImageBox(source, inputs_.fetch, style));
            // Carries the full url even when the tile shows the smaller thumbnail.
            const WizardImage chosen{asset.url, std::nullopt, std::nullopt};
            tile->setOnTap([this, chosen] {
                // Read at the moment of the tap, so tiles kept from before an upload obey the flag
                // without being rebuilt.
                if (!uploading_) {
                    closeMerovinSheetWith(this, chosen);
                }
            });
            return tile;
        }));
    }
    // Keyed by uploading_, so the tile is exchanged when an upload starts and again when it ends.
    tiles.append(row(QStringLiteral("chooser-upload-tile-") + inputs_.kind, uploading_, [&] {
        const ScreenTexts texts(this);
        auto* upload = new ChooserTile(shape, false);
        upload->setObjectName(QStringLiteral("chooser-upload-tile-") + inputs_.kind);
        // The cast relies on the ChooserTile constructor installing a QVBoxLayout.
        auto* layout = static_cast<QVBoxLayout*>(upload->layout());
        layout->addStretch(1);
        if (uploading_) {
            layout->addWidget(new MerovinSpinner(kWizardMetrics.avatarIcon, palette::color(palette::kAccent)), 0,
                              Qt::AlignHCenter);
        } else {
            layout->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("upload")),
                                                  kWizardMetrics.avatarIcon, palette::color(palette::kLight)),
                              0, Qt::AlignHCenter);
        }
        auto* label = new MerovinText(texts::wizardUploadYourOwn(*texts), merovinFont(MerovinFontRole::captionStrong),
                                      palette::color(palette::kLight));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        layout->addStretch(1);
        // No handler while an upload runs, which keeps a second one from starting, and none when
        // the inputs bring no upload function.
        if (!uploading_ && inputs_.upload) {
            upload->setOnTap([this] { scope_.start([this] { return handleUpload(); }); });
        }
        return upload;
    }));
    placeTiles(tiles, shape);
    showRows({frame});
}

void ImageChooserSheet::placeTiles(const QList<QWidget*>& tiles, const ChooserGridShape& shape)
{
    QList<QPointer<QWidget>> next(tiles.begin(), tiles.end());
    // The same widgets in the same order need no new layout. A tile deleted since then reads as
    // null in placed_, so it can't match by accident.
    if (next == placed_) {
        return;
    }
    // The tiles are taken out, not deleted: the kept rows delete the ones that went.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item;
    }
    // Rounds up to whole rows: 7 tiles in 3 columns give (7 + 2) / 3 = 3.
    const int rowsBefore =
        placed_.isEmpty() ? 0 : (static_cast<int>(placed_.size()) + shape.columns - 1) / shape.columns;
    // QGridLayout keeps a row's stretch after its items are gone, so the old filler row must be
    // reset or it would still stretch once tiles land in it.
    grid_->setRowStretch(rowsBefore, 0);
    int index = 0;
    for (QWidget* tile : tiles) {
        // Fills row by row: with three columns, index 4 goes to row 1, column 1.
        grid_->addWidget(tile, index / shape.columns, index % shape.columns);
        ++index;
    }
    for (int c = 0; c < shape.columns; ++c) {
        grid_->setColumnStretch(c, 1);
    }
    // The empty row after the last tile takes the spare height, which keeps the tiles together at
    // the top.
    grid_->setRowStretch((index + shape.columns - 1) / shape.columns, 1);
    placed_ = next;
}

void ImageChooserSheet::setPreferredHeight(int height)
{
    preferredHeight_ = height;
    updateGeometry();
}

QSize ImageChooserSheet::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    // Zero or less means no wish was set, and the natural height applies.
    return preferredHeight_ > 0 ? QSize(natural.width(), preferredHeight_) : natural;
}

QCoro::Task<> ImageChooserSheet::handleUpload()
{
    uploading_ = true;
    // Refreshes with the flag set, which puts the spinner in place before the wait begins.
    fill(libraryShown_);
    const std::optional<WizardImage> image = co_await inputs_.upload();
    // Cleared ahead of the refresh, so the tappable upload tile returns. When no image comes back,
    // the sheet stays open for another choice.
    uploading_ = false;
    fill(libraryShown_);
    if (image) {
        closeMerovinSheetWith(this, *image);
    }
}

QCoro::Task<std::optional<WizardImage>> chooseWizardImage(QWidget* context, ImageChooserInputs inputs)
{
    // A window 800 high at 78 percent gives 624. Without a context the result is 0, which leaves
    // the sheet at its natural height.
    const int maxHeight = context != nullptr && context->window() != nullptr
                              ? context->window()->height() * kWizardMetrics.sheetMaxPercent / 100
                              : 0;
    MerovinSheetBuilder build = [inputs, maxHeight]() -> QWidget* {
        auto* sheet = new ImageChooserSheet(inputs);
        if (maxHeight > 0) {
            // The preferred height makes the sheet ask for the full share even with few tiles, and
            // the maximum keeps it from growing beyond.
            sheet->setPreferredHeight(maxHeight);
            sheet->setMaximumHeight(maxHeight);
        }
        return sheet;
    };
    std::optional<WizardImage> chosen = co_await showMerovinSheet<WizardImage>(context, build);
    co_return chosen;
}

} // namespace merovin
