/*
 * Shows either the choice between AI and manual design or the design editor, as the wizard
 * controller says. The editor is a fixed frame of empty sections around a live pass preview, and
 * refreshEditor() fills them from the draft, the face and layout picked here, and the design
 * controller's local image bytes. Taps change the draft or the controller, whose signals lead back
 * to a refresh, so widgets seldom change themselves. Rows are kept by key and value between
 * refreshes, which preserves focus. Pickers and uploads run as coroutines in the step's task
 * scope.
 */
#include "app/screens/mobile/template_wizard/pages/design_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/color_contrast.h"
#include "app/models/hex_color.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/color_picker_dialog.h"
#include "app/screens/mobile/template_wizard/widgets/image_chooser_sheet.h"
#include "app/screens/mobile/template_wizard/widgets/logo_form_picker.h"
#include "app/screens/mobile/template_wizard/widgets/reward_tiers_editor.h"
#include "app/screens/mobile/template_wizard/widgets/segmented_picker.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_image_box.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/utils/logo_fit.h"
#include "app/widgets/wizard_visuals/ai_generating_mark.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

namespace merovin {
namespace {

// Adds an empty column in place, so the order of these calls fixes the order on the page, however
// late each section is filled.
QVBoxLayout* section(QVBoxLayout* column)
{
    auto* box = new QVBoxLayout();
    box->setContentsMargins(QMargins());
    box->setSpacing(kWizardMetrics.gap);
    column->addLayout(box);
    return box;
}

// What an image tile shows: kept while it stays.
struct TileView {
    QString key;
    QString label;
    std::optional<PassImageSource> image;
    bool fit = false;
    bool tappable = false;

    // Decides whether the tiles are built again: a difference in one field of one tile is enough,
    // including a tappable flag that flips when work starts or ends.
    bool operator==(const TileView&) const = default;
};

// A round colour swatch; the chosen one has a heavy white ring and a check readable on it.
class Swatch : public MerovinTapTarget {
public:
    // For the custom swatch the colour is not painted, and callers pass an invalid one; the
    // rainbow takes its place.
    Swatch(const QColor& color, bool selected, bool custom) : color_(color), selected_(selected), custom_(custom)
    {
        setFixedSize(kWizardMetrics.swatch, kWizardMetrics.swatch);
        setRadius(kWizardMetrics.swatch / 2.0);
    }
    QSize sizeHint() const override { return {kWizardMetrics.swatch, kWizardMetrics.swatch}; }
    void setSelected(bool selected)
    {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        MerovinTapTarget::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 leaves room for the chosen ring: a pen 3 wide reaches 1.5 beyond the
        // circle and would otherwise be cut off at the widget's edge.
        const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (custom_) {
            QConicalGradient rainbow(circle.center(), 0);
            // Seven stops, a sixth of the turn apart: i = 3 gives hue 0.5. The last stop goes back
            // to hue 0, the same red as the first, so the sweep closes without a seam.
            for (int i = 0; i <= 6; ++i) {
                rainbow.setColorAt(i / 6.0, QColor::fromHsvF(i / 6.0 == 1 ? 0 : i / 6.0, 0.8, 0.95));
            }
            painter.setBrush(rainbow);
        } else {
            painter.setBrush(color_);
        }
        painter.setPen(QPen(palette::color(selected_ ? palette::kWhite : palette::kLine), selected_ ? 3 : 1));
        painter.drawEllipse(circle);
        if (selected_) {
            // A light colour, with a luminance above 0.5, gets a black check and the others a
            // white one: white itself has luminance 1 and gets black. The custom flag is tested
            // first, as that swatch has no colour to measure.
            const QColor ink = custom_ || relativeLuminance(color_) <= 0.5 ? palette::color(palette::kWhite)
                                                                           : palette::color(palette::kBlack);
            paintMerovinIcon(painter, circle.adjusted(8, 8, -8, -8), MerovinIcon::filled(QStringLiteral("check")), ink);
        }
    }

private:
    QColor color_;
    bool selected_;
    bool custom_;
};

} // namespace

// Gives the chooser one built-in image or none. An address that is not resolved yet, or is empty,
// yields an empty list and not a blank entry.
std::vector<TemplateAsset> builtInChoices(const std::optional<QString>& url)
{
    if (!url || url->isEmpty()) {
        return {};
    }
    return {TemplateAsset{QStringLiteral("merovin-default"), *url, *url}};
}

DesignStep::DesignStep(WizardController& wizard, DesignStepInputs inputs, QWidget* parent)
    : QWidget(parent), wizard_(wizard), inputs_(std::move(inputs)), column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("wizard-design-step"));
    WizardDesignServices services = inputs_.services;
    design_ = new WizardDesignController(wizard_, services, this);
    column_->setContentsMargins(QMargins());
    column_->setSpacing(kWizardMetrics.introGapSmall);
    connect(design_, &WizardDesignController::failed, this, &DesignStep::showFailure);
    // The refresh waits for the next turn of the event loop, because it may replace the tile whose
    // tap has just started the work. With this step as the timer's context, it is dropped if the
    // step is destroyed first.
    connect(design_, &WizardDesignController::busyChanged, this, [this] {
        if (!choiceShown_) {
            QTimer::singleShot(0, this, [this] { refreshEditor(); });
        }
    });
    connect(&wizard_, &WizardController::changed, this, [this] {
        // Moving between choice and editor replaces the whole page and is therefore put off, while
        // a change within the editor is shown at once. Controls whose own row would be replaced by
        // their change, such as the logo forms, put off the change itself.
        if (choiceShown_ != wizard_.isDesignChoice(WizardController::kDesignPage)) {
            QTimer::singleShot(0, this, [this] { rebuild(); });
            return;
        }
        if (!choiceShown_) {
            refreshEditor();
        }
    });
    // The page is put up before the two tasks start, so it appears without waiting for the default
    // images or the logo forms.
    rebuild();
    scope_.start([this] { return resolveDefaultArt(); });
    scope_.start([this] { return design_->loadLogoForms(); });
}

void DesignStep::rebuild()
{
    // Set before anything is built, since refreshEditor() and the change handler both go by this
    // flag to tell which page is up.
    choiceShown_ = wizard_.isDesignChoice(WizardController::kDesignPage);
    pages_.begin();
    // The value is the constant true, so a page is not built again for a change of the draft; only
    // the key tells the two pages apart.
    QWidget* page = choiceShown_ ? pages_.row(QStringLiteral("design-choice"), true, [this] { return buildChoice(); })
                                 : pages_.row(QStringLiteral("design-editor"), true, [this] { return buildEditor(); });
    showWizardRows(column_, {WizardPlace{page}});
    pages_.finish();
    if (!choiceShown_) {
        refreshEditor();
    }
}

QWidget* DesignStep::buildChoice()
{
    const ScreenTexts texts(this);
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.introGapSmall);
    column->addWidget(wizardTitle(texts::wizardDesignTitle(*texts)));
    column->addStretch(1);
    column->addWidget(new DesignerMark(palette::color(palette::kPage)), 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* ai = new MerovinButton(texts::designWithAi(*texts), inputs_.onAi);
    ai->setObjectName(QStringLiteral("design-with-ai-button"));
    ai->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(ai);
    auto* manual = MerovinButton::secondary(texts::designManually(*texts), [this] {
        // Runs after the tap has returned, because the choice leads to the removal of the page
        // this button stands on. The timer hangs on the wizard and captures nothing of this step.
        QTimer::singleShot(0, &wizard_, [wizard = &wizard_] { wizard->chooseManualDesign(); });
    });
    manual->setObjectName(QStringLiteral("design-manually-button"));
    manual->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(manual);
    return page;
}

// Lays out the frame only. The members set here point into this page, and the sections stay empty
// until refreshEditor() runs, which rebuild() calls right after.
QWidget* DesignStep::buildEditor()
{
    const ScreenTexts texts(this);
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.introGapSmall);
    column->addWidget(wizardTitle(texts::wizardDesignTitle(*texts)));
    faceBox_ = section(column);
    // Made once for each editor page; later changes reach it through setInputs(), so it is not
    // replaced during a refresh.
    preview_ = new PassDepiction(previewInputs(), inputs_.preview);
    preview_->setObjectName(QStringLiteral("pass-preview-card"));
    column->addWidget(preview_);
    tiles_ = section(column);
    logoForms_ = section(column);
    column->addWidget(wizardLabel(texts::backgroundColorLabel(*texts)));
    swatches_ = section(column);
    stamps_ = section(column);
    spinner_ = new MerovinSpinner(kWizardMetrics.avatarIcon, palette::color(palette::kAccent));
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    return page;
}

void DesignStep::refreshEditor()
{
    // A refresh may have been queued while the editor was up and arrive after the choice has come
    // back, or the default art may resolve before an editor was ever built.
    if (choiceShown_ || preview_ == nullptr) {
        return;
    }
    // Every row of the editor must be asked for between this begin() and the finish() below,
    // including those in the three fill methods.
    kept_.begin();
    // A new face or layout is shown on the picker in place, so the focus on a segment stays.
    QWidget* facePicker = kept_.row(
        QStringLiteral("face-picker"), std::pair<PassFace, bool>(face_, poster_),
        [this] {
            return buildPassFacePicker(
                face_, poster_,
                [this](PassFace face) {
                    // Face and layout belong to this step and not to the draft, so no change
                    // signal follows and the refresh has to be asked for here.
                    face_ = face;
                    QTimer::singleShot(0, this, [this] { refreshEditor(); });
                },
                [this](bool poster) {
                    poster_ = poster;
                    QTimer::singleShot(0, this, [this] { refreshEditor(); });
                });
        },
        [this](QWidget* picker, const std::pair<PassFace, bool>&) {
            updatePassFacePicker(picker, face_, poster_);
            return true;
        });
    const QString current = wizard_.draft().backgroundColor;
    // A new colour moves the mark in place: the swatches, and the focus on one, stay.
    QWidget* swatches = kept_.row(
        QStringLiteral("swatches"), current, [this, &current] { return makeSwatches(current); },
        [&current](QWidget* row, const QString&) {
            for (auto* swatch : row->findChildren<Swatch*>()) {
                // The colour is read back from the object name set in makeSwatches(), so the
                // prefix must be the same in both places. Case is ignored: a draft with #ff0000
                // would mark a swatch named with #FF0000. A colour outside the palette marks the
                // custom swatch alone.
                const QString hex = swatch->objectName().mid(QStringLiteral("color-swatch-").size());
                swatch->setSelected(hex == QLatin1String("custom") ? !isPaletteColor(current)
                                                                   : hex.compare(current, Qt::CaseInsensitive) == 0);
            }
            return true;
        });
    showWizardRows(faceBox_, {WizardPlace{facePicker}});
    showWizardRows(swatches_, {WizardPlace{swatches}});
    fillTiles();
    fillLogoForms();
    fillStamps();
    kept_.finish();
    preview_->setInputs(previewInputs());
    // The spinner follows uploading(), while the tiles are locked by busy(); the two are asked
    // separately.
    spinner_->setVisible(design_->uploading());
}

// Collects what the preview card shows: the draft, bytes held locally for images picked here, and
// the default addresses, which are unset until resolveDefaultArt() has ended. The local bytes are
// filed under the tile kinds, so the hero is found under banner.
PassDepictionInputs DesignStep::previewInputs() const
{
    PassDepictionInputs given;
    given.draft = wizard_.draft();
    given.heroBytes = design_->localBytes(QStringLiteral("banner"));
    given.stampBytes = design_->localBytes(QStringLiteral("stamp"));
    given.artworkBytes = design_->localBytes(QStringLiteral("artwork"));
    given.logoBytes = design_->logoPreviewBytes();
    given.heroUrl = heroUrl_;
    given.logoUrl = logoUrl_;
    given.artworkUrl = posterUrl_;
    given.useDefaultArt = false;
    given.showBarcode = false;
    given.face = face_;
    given.poster = poster_;
    given.barcodeScale = 1;
    return given;
}

// Uses the same sources as previewInputs(), with the logo again taken from logoPreviewBytes(), so
// that a tile and the preview card agree.
std::optional<PassImageSource> DesignStep::tileImage(const std::optional<WizardImage>& image, const QString& kind,
                                                     const std::optional<QString>& fallback) const
{
    const std::optional<QByteArray> bytes =
        kind == QLatin1String("logo") ? design_->logoPreviewBytes() : design_->localBytes(kind);
    return resolveWizardImage(image, bytes, fallback);
}

void DesignStep::fillTiles()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = wizard_.draft();
    std::vector<TileView> views;
    // Runs parallel to views, with the same index for the same tile. The taps are kept apart
    // because functions cannot be compared, and TileView needs equality.
    std::vector<std::function<void()>> taps;
    auto tile = [&](const QString& key, const QString& label, std::optional<PassImageSource> image, bool fit,
                    std::function<void()> tap) {
        // A tile is tappable only while nothing is being worked on, so the start and the end of
        // the work both change the views and rebuild the tiles.
        views.push_back(TileView{key, label, std::move(image), fit, !design_->busy()});
        taps.push_back(std::move(tap));
    };
    tile(QStringLiteral("logo"), texts::wizardLogoLabel(*texts), tileImage(d.logo, QStringLiteral("logo"), logoUrl_),
         true, [this] { scope_.start([this] { return pickLogo(); }); });
    if (face_ == PassFace::apple && poster_) {
        // Without artwork of its own, the poster tile shows the draft's hero, with the poster
        // default as fallback. A tap still chooses artwork, and once that is set the hero no
        // longer shows here.
        const bool hasArtwork = d.artwork.has_value();
        tile(QStringLiteral("poster"), texts::wizardAiPoster(*texts),
             hasArtwork ? tileImage(d.artwork, QStringLiteral("artwork"), posterUrl_)
                        : tileImage(d.hero, QStringLiteral("banner"), posterUrl_),
             false, [this] { chooseImage(QStringLiteral("artwork")); });
    } else {
        tile(QStringLiteral("banner"), texts::wizardBannerLabel(*texts),
             tileImage(d.hero, QStringLiteral("banner"), heroUrl_), false,
             [this] { chooseImage(QStringLiteral("banner")); });
    }
    // A points card has no stamps and so no tile for them. The stamp is also the one tile without
    // a default address.
    if (d.subtype != LoyaltySubtype::points) {
        tile(QStringLiteral("stamp"), texts::wizardStampLabel(*texts), tileImage(d.stamp, QStringLiteral("stamp"), {}),
             true, [this] { chooseImage(QStringLiteral("stamp")); });
    }
    // Built again only when what a tile shows changes; the focus then goes to the tile of the same name.
    QWidget* tiles = kept_.row(QStringLiteral("tiles"), views, [&] {
        auto* box = new QWidget();
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(QMargins());
        row->setSpacing(kWizardMetrics.introGapSmall);
        for (std::size_t i = 0; i < views.size(); ++i) {
            const TileView& view = views[i];
            auto* cell = new QWidget();
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(QMargins());
            column->setSpacing(kWizardMetrics.halfGap);
            auto* target = new MerovinTapTarget();
            target->setObjectName(QStringLiteral("picker-tile-") + view.key);
            target->setFixedSize(kWizardMetrics.tile, kWizardMetrics.tile);
            target->setRadius(kWizardMetrics.cardRadius);
            target->setFill(palette::color(palette::kSurface));
            target->setBorder(palette::color(palette::kLine), kWizardMetrics.cardBorder);
            auto* inner = new QVBoxLayout(target);
            inner->setContentsMargins(QMargins());
            WizardImageBoxStyle style;
            // Logo and stamp are fitted whole with a margin around them; banner and poster fill
            // the tile to its edge.
            style.fill = !view.fit;
            style.margin = view.fit ? kWizardMetrics.tileMargin : 0;
            style.radius = kWizardMetrics.cardRadius;
            inner->addWidget(new WizardImageBox(view.image, inputs_.preview.fetch, style));
            // While work is going on the tile is built without a tap handler, and the rebuild at
            // the end gives it one.
            if (view.tappable) {
                target->setOnTap(taps[i]);
            }
            column->addWidget(target, 0, Qt::AlignHCenter);
            auto* text = new MerovinText(view.label, merovinFont(MerovinFontRole::captionStrong),
                                         palette::color(palette::kLight));
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
            row->addWidget(cell);
        }
        row->addStretch(1);
        return box;
    });
    showWizardRows(tiles_, {WizardPlace{tiles}});
}

void DesignStep::fillLogoForms()
{
    const TemplateDraft& d = wizard_.draft();
    // With fewer than two forms there is nothing to choose, so the section is emptied, label
    // included.
    if (!d.logoForms || logoOptionsFor(*d.logoForms).size() < 2) {
        showWizardRows(logoForms_, {});
        return;
    }
    const ScreenTexts texts(this);
    const QString label = texts::wizardLogoFormLabel(*texts);
    QWidget* title = kept_.row(QStringLiteral("logo-form-label"), label, [&label] { return wizardLabel(label); });
    // The picker has no updater, so all it draws from the draft and the controller is in this
    // value: a new background colour or the start of applying builds it again.
    const std::tuple<LogoForms, QString, bool> view{*d.logoForms, d.backgroundColor, design_->applying()};
    QWidget* picker = kept_.row(QStringLiteral("logo-form-picker"), view, [&] {
        return new LogoFormPicker(
            *d.logoForms, d.backgroundColor, design_->applying(), inputs_.preview.fetch, [this](const QString& role) {
                // Put off to the next turn, since choosing a form changes the value above and so
                // replaces the picker whose callback is still running.
                QTimer::singleShot(0, design_, [design = design_, role] { design->chooseLogoForm(role); });
            });
    });
    showWizardRows(logoForms_, {WizardPlace{title}, WizardPlace{picker}});
}

// Builds one swatch for each palette colour and the custom one after them. The marks set here hold
// for a new row only; later colours are marked by the updater in refreshEditor().
QWidget* DesignStep::makeSwatches(const QString& current)
{
    QList<QWidget*> chips;
    for (const QString& hex : paletteColors()) {
        auto* swatch = new Swatch(hexColor(hex), hex.compare(current, Qt::CaseInsensitive) == 0, false);
        swatch->setObjectName(QStringLiteral("color-swatch-") + hex);
        // The colour is copied into both lambdas, because the loop's reference is gone by the time
        // of the tap.
        swatch->setOnTap(
            [this, hex] { QTimer::singleShot(0, design_, [design = design_, hex] { design->chooseColor(hex); }); });
        chips.append(swatch);
    }
    auto* custom = new Swatch(QColor(), !isPaletteColor(current), true);
    custom->setObjectName(QStringLiteral("color-swatch-custom"));
    // Opens a dialog and has to wait for its answer, so it runs as a task, unlike the palette
    // swatches, which know their colour.
    custom->setOnTap([this] { scope_.start([this] { return chooseCustomColor(); }); });
    chips.append(custom);
    // Wraps by the width the page is given, so the row never widens the page.
    return new MerovinWrapRow(chips, kWizardMetrics.swatchGap, kWizardMetrics.swatchGap, Qt::AlignLeading);
}

void DesignStep::fillStamps()
{
    const TemplateDraft& d = wizard_.draft();
    // Points cards empty the whole section: label, stepper and reward tiers.
    if (d.subtype == LoyaltySubtype::points) {
        showWizardRows(stamps_, {});
        return;
    }
    std::vector<int> thresholds;
    for (const RewardTier& tier : d.rewardTiers) {
        thresholds.push_back(tier.threshold);
    }
    const ScreenTexts texts(this);
    const std::pair<QString, QString> label{texts::stampCountLabel(*texts), texts::infoBodyStampCount(*texts)};
    QWidget* title = kept_.row(QStringLiteral("stamp-count-label"), label,
                               [&label] { return wizardLabelWithInfo(label.first, label.second); });
    const int count = d.stampCount;
    // A new count is shown in place: the buttons, and the focus on one, stay.
    QWidget* stepper = kept_.row(
        QStringLiteral("stamp-count"), count,
        [this, count] {
            // The two buttons are made without handlers; showStampCount() sets them, for a new row
            // as well as for an updated one, so both ways end in the same state.
            auto* box = new QWidget();
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(QMargins());
            row->setSpacing(kWizardMetrics.introGapSmall);
            auto* minus = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("remove")), QString(), {});
            minus->setObjectName(QStringLiteral("stamp-count-minus"));
            row->addWidget(minus);
            auto* number = new MerovinText(QString::number(count), merovinFont(MerovinFontRole::heading),
                                           palette::color(palette::kWhite));
            number->setObjectName(QStringLiteral("stamp-count-value"));
            row->addWidget(number);
            auto* plus = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("add")), QString(), {});
            plus->setObjectName(QStringLiteral("stamp-count-plus"));
            row->addWidget(plus);
            row->addStretch(1);
            showStampCount(box, count);
            return box;
        },
        [this, count](QWidget* box, int) {
            showStampCount(box, count);
            return true;
        });
    // Typing in a tier keeps its field: the editor is built again only when its rows change.
    const std::pair<int, std::vector<int>> shape{d.stampCount, thresholds};
    // The value holds the stamp count and the thresholds alone. A tier edit that leaves both as
    // they were gives an equal value, so the editor and the cursor in its field survive the
    // refresh that the edit causes.
    QWidget* tiers = kept_.row(QStringLiteral("reward-tiers"), shape, [this, &d] {
        return new RewardTiersEditor(d.rewardTiers, d.stampCount, [this](std::vector<RewardTier> tiers) {
            // Starts from the draft as it is at the time of the edit, not as it was when the
            // editor was built, so other fields changed since then are kept.
            wizard_.setDraft(wizard_.draft().copyWith({.rewardTiers = std::move(tiers)}));
        });
    });
    showWizardRows(stamps_, {WizardPlace{title}, WizardPlace{stepper}, WizardPlace{tiers}});
}

// Expects the box built in fillStamps(): the three children are looked up by the names given
// there, and the results are used without a null check.
void DesignStep::showStampCount(QWidget* stepper, int count)
{
    stepper->findChild<MerovinText*>(QStringLiteral("stamp-count-value"))->setText(QString::number(count));
    auto* minus = stepper->findChild<MerovinIconButton*>(QStringLiteral("stamp-count-minus"));
    auto* plus = stepper->findChild<MerovinIconButton*>(QStringLiteral("stamp-count-plus"));
    // Minus works from 3 upwards, so the count goes down to 2 and stops; plus works up to 9 and so
    // ends at 10. At a limit the button gets an empty function. The handlers hold the count shown
    // now, so they must be set again after each change: at 3, minus asks for 2, and at 2 it has no
    // handler.
    minus->setOnPressed(count >= 3 ? std::function<void()>([this, count] {
        wizard_.setDraft(withStampCount(wizard_.draft(), count - 1));
    })
                                   : std::function<void()>());
    plus->setOnPressed(count <= 9 ? std::function<void()>(
                                        [this, count] { wizard_.setDraft(withStampCount(wizard_.draft(), count + 1)); })
                                  : std::function<void()>());
}

void DesignStep::chooseImage(const QString& kind)
{
    scope_.start([this, kind] { return chooseImageTask(kind); });
}

// The kind is taken by value, because a reference parameter could dangle once the coroutine has
// been suspended. Any kind other than banner and artwork is treated as the stamp.
QCoro::Task<> DesignStep::chooseImageTask(QString kind)
{
    const TemplateDraft& d = wizard_.draft();
    ImageChooserInputs chooser;
    chooser.kind = kind;
    chooser.assets = inputs_.assets;
    chooser.fetch = inputs_.preview.fetch;
    if (kind == QLatin1String("banner")) {
        chooser.current = d.hero;
        chooser.builtIns = builtInChoices(heroUrl_);
    } else if (kind == QLatin1String("artwork")) {
        chooser.current = d.artwork;
        chooser.builtIns = builtInChoices(posterUrl_);
    } else {
        chooser.current = d.stamp;
    }
    // Passed as a function, so that a file is picked only when the chooser asks for one, while its
    // sheet is open.
    chooser.upload = [this, kind]() { return pickAndUpload(kind); };
    const std::optional<WizardImage> image = co_await chooseWizardImage(this, chooser);
    if (!image) {
        co_return;
    }
    // Only the field of this kind is set in the edit. It is applied to the draft read again after
    // the wait, so changes made while the chooser was open are not overwritten.
    TemplateDraftEdit edit;
    if (kind == QLatin1String("banner")) {
        edit.hero = image;
    } else if (kind == QLatin1String("artwork")) {
        edit.artwork = image;
    } else {
        edit.stamp = image;
    }
    wizard_.setDraft(wizard_.draft().copyWith(edit));
}

// Gives the chooser an uploaded image or nothing. No picker, a cancelled pick and a file that is
// too large all end in nullopt; only the last is also reported, through the design controller.
QCoro::Task<std::optional<WizardImage>> DesignStep::pickAndUpload(QString kind)
{
    if (!inputs_.pickFile) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<PickedImageFile>> picking = inputs_.pickFile(this);
    const std::optional<PickedImageFile> file = co_await std::move(picking);
    if (!file) {
        co_return std::nullopt;
    }
    if (file->tooLarge) {
        design_->refuseTooLarge();
        co_return std::nullopt;
    }
    std::optional<WizardImage> image = co_await design_->upload(kind, file->bytes, file->name);
    co_return image;
}

QCoro::Task<> DesignStep::pickLogo()
{
    // Checked again although a busy tile has no tap: the refresh that removes the handler is
    // queued, so a tap can still come before it.
    if (!inputs_.pickFile || design_->busy()) {
        co_return;
    }
    QCoro::Task<std::optional<PickedImageFile>> picking = inputs_.pickFile(this);
    const std::optional<PickedImageFile> file = co_await std::move(picking);
    if (!file) {
        co_return;
    }
    if (file->tooLarge) {
        design_->refuseTooLarge();
        co_return;
    }
    // The logo goes straight to the controller without a chooser sheet, and this step writes
    // nothing to the draft itself.
    co_await design_->pickLogo(file->bytes, file->name);
}

QCoro::Task<> DesignStep::chooseCustomColor()
{
    // The dialog starts from the draft's colour. Closing it without a choice gives no value and
    // leaves the colour alone.
    const std::optional<QString> hex = co_await pickWizardColor(this, wizard_.draft().backgroundColor);
    if (hex) {
        design_->chooseColor(*hex);
    }
}

QCoro::Task<> DesignStep::resolveDefaultArt()
{
    if (!inputs_.preview.downloadUrl) {
        co_return;
    }
    // The order counts: the results are read back by index, 0 for the hero, 1 for the logo and 2
    // for the poster, which depends on the card type.
    const QString paths[] = {QStringLiteral("images/hero/loyalty/hero.png"), QStringLiteral("images/wideLogo/logo.png"),
                             defaultPosterArtworkPath(wizard_.draft().type)};
    std::optional<QString> urls[3];
    for (int i = 0; i < 3; ++i) {
        try {
            QString url = co_await inputs_.preview.downloadUrl(paths[i]);
            // An empty address and a thrown standard exception both leave that entry unset, so one
            // missing image does not keep the others from being looked up.
            if (!url.isEmpty()) {
                urls[i] = url;
            }
        } catch (const std::exception&) {
        }
    }
    // The three are taken over together after the loop, so the editor is refreshed once. If the
    // choice page is up, the refresh does nothing and the addresses wait for the next editor.
    heroUrl_ = urls[0];
    logoUrl_ = urls[1];
    posterUrl_ = urls[2];
    refreshEditor();
}

// Receives the design controller's failures, including refused files; both the text and the time
// on screen are set by the controller.
void DesignStep::showFailure(const QString& text, int durationMs)
{
    MerovinToastOptions options;
    options.tone = MerovinToastTone::error;
    options.background = palette::color(wizard_colors::kError);
    options.durationMs = durationMs;
    options.key = QStringLiteral("design-upload-error");
    showMerovinToast(this, text, options);
}

} // namespace merovin
