/*
 * Shows either the choice between AI and manual design or the whole design form, and runs the
 * image uploads behind its tiles. refresh() picks the body and, for the form, lets buildLook bring
 * its widgets up to date; edits leave through report() as changed copies of the draft. Art with
 * freshly picked bytes goes out through onArt and is taken in by showArt. An upload marks its kind
 * in uploading_, which takes the tap action from the tiles until it ends. Logos are picked
 * directly, the other kinds through the chooser.
 */
#include "app/screens/template_designer/steps/designer_design_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/controls/designer_color_swatches.h"
#include "app/screens/template_designer/controls/designer_reward_tiers.h"
#include "app/screens/template_designer/controls/designer_wrap_row.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/screens/template_designer/designer_pass_preview.h"
#include "app/screens/template_designer/images/designer_image_chooser.h"
#include "app/screens/template_designer/images/designer_image_tile.h"
#include "app/widgets/pass_preview/pass_image_source.h"
#include "app/widgets/wizard_visuals/ai_generating_mark.h"
#include "platform/errors/error.h"

#include <QHBoxLayout>
#include <QImage>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <exception>

namespace merovin {
namespace {

// These bounds only switch the stepper's buttons in buildLook; a count outside them is still shown
// as it is.
inline constexpr int kMinStamps = 2;
inline constexpr int kMaxStamps = 10;

// Any kind other than logo and banner answers the stamp. The result refers into the draft, so it
// must not outlive it.
const std::optional<WizardImage>& imageOfKind(const TemplateDraft& draft, const QString& kind)
{
    if (kind == QLatin1String("logo")) {
        return draft.logo;
    }
    if (kind == QLatin1String("banner")) {
        return draft.hero;
    }
    return draft.stamp;
}

// The failure bar under the tiles: the title, the failure text when there is one, and a close button.
QWidget* errorBar(const QString& title, const QString& detail, std::function<void()> onClose)
{
    auto* bar = new QWidget();
    bar->setObjectName(QStringLiteral("designer-upload-error"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the border and background do not spread to the icon,
    // texts and button inside the bar.
    bar->setStyleSheet(QStringLiteral("#designer-upload-error{background:%1;border:1px solid %2;border-radius:%3px;}")
                           .arg(palette::color(palette::kSurface).name(), palette::color(palette::kError).name())
                           .arg(kDesignerMetrics.barRadius));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kDesignerMetrics.barPadding);
    row->setSpacing(kDesignerMetrics.smallGap);
    row->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("error_outline")),
                                       kDesignerMetrics.tileIcon / 2, palette::color(palette::kError)),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(kDesignerMetrics.barTextGap);
    texts->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 0));
    // A file over the upload limit sets a failure without text, and the bar then has its title
    // alone.
    if (!detail.isEmpty()) {
        texts->addWidget(
            new MerovinText(detail, merovinFont(MerovinFontRole::label), palette::color(palette::kSecondary), 0));
    }
    row->addLayout(texts, 1);
    auto* close = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("close")), QString(), std::move(onClose));
    close->setObjectName(QStringLiteral("designer-upload-error-close"));
    row->addWidget(close, 0, Qt::AlignTop);
    return bar;
}

} // namespace

DesignerDesignStep::DesignerDesignStep(TemplateDraft draft, DraftChanged onChanged, DesignerDesignInputs inputs,
                                       QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), inputs_(std::move(inputs)),
      body_(new QVBoxLayout())
{
    body_->setContentsMargins(QMargins());
    body_->setSpacing(kDesignerMetrics.rowGap);
    column()->addLayout(body_);
    column()->addStretch(1);
    // Runs last, as it puts the body into body_, which must already be in place.
    refresh();
}

DesignerDesignStep::~DesignerDesignStep()
{
    // The running upload unwinds now, while the step is whole, and hands back the art it changed.
    closing_ = true;
    // Cancelling runs the restore guard of pickAndUpload, which may call onArt. With closing_ set
    // beforehand, neither the guard nor a showArt call reached that way rebuilds widgets of a step
    // being destroyed.
    scope_.cancel();
}

void DesignerDesignStep::showArt(const DesignerArt& art)
{
    inputs_.art = art;
    if (!closing_) {
        refresh();
    }
}

void DesignerDesignStep::showManualChosen(bool chosen)
{
    if (inputs_.manualChosen != chosen) {
        inputs_.manualChosen = chosen;
        refresh();
    }
}

void DesignerDesignStep::refresh()
{
    // Either reason is enough for the form, so an AI draft shows it without the manual button ever
    // being pressed.
    const bool full = draft().aiDesign || inputs_.manualChosen;
    // buildLook asks for the tiles and the failure bar from the same kept_, so it has to run
    // between begin() and finish().
    kept_.begin();
    // The choice or the whole form, the form built once while it stays.
    QWidget* shown = kept_.row(QStringLiteral("design-body"), full, [&] { return full ? buildFull() : buildChoice(); });
    // Runs after the body row was asked for, because buildFull creates the tile row, the stepper
    // and the other widgets that buildLook updates.
    if (full) {
        buildLook();
    }
    // Placed before the rows are finished, so the focus handed to a new one lands in the column.
    if (body_->indexOf(shown) < 0) {
        body_->addWidget(shown);
    }
    kept_.finish();
}

QWidget* DesignerDesignStep::buildChoice()
{
    const ScreenTexts texts(this);
    auto* choice = new QWidget();
    auto* body = new QVBoxLayout(choice);
    body->setContentsMargins(QMargins());
    body->setSpacing(kDesignerMetrics.rowGap);
    body->addWidget(new MerovinText(texts::wizardDesignTitle(*texts), merovinFont(MerovinFontRole::headline),
                                    palette::color(palette::kWhite), 0));
    body->addSpacing(kDesignerMetrics.sectionGap);
    auto* mark = new DesignerMark(palette::color(palette::kPage));
    mark->setObjectName(QStringLiteral("design-choice-mark"));
    mark->setFixedSize(kDesignerMetrics.choiceMark, kDesignerMetrics.choiceMark);
    body->addWidget(mark, 0, Qt::AlignHCenter);
    body->addSpacing(kDesignerMetrics.sectionGap);
    auto* buttons = new QWidget();
    buttons->setFixedWidth(kDesignerMetrics.choiceMaxWidth);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(QMargins());
    column->setSpacing(kDesignerMetrics.rowGap);
    // Unlike the manual button, this one only reports the wish and leaves the step's own state
    // alone.
    auto* ai = new MerovinButton(
        texts::designWithAi(*texts),
        [this] {
            if (inputs_.onAi) {
                inputs_.onAi();
            }
        },
        MerovinButton::Variant::primary, MerovinButtonSize::regular,
        MerovinIcon::rounded(QStringLiteral("auto_awesome")));
    ai->setObjectName(QStringLiteral("design-with-ai-button"));
    ai->setFixedSize(kDesignerMetrics.choiceMaxWidth, kDesignerMetrics.aiButtonHeight);
    column->addWidget(ai);
    auto* manual = MerovinButton::secondary(texts::designManually(*texts), [this] {
        // Set before onManual runs, so a showManualChosen(true) coming back from that call finds
        // nothing changed and does not refresh a second time.
        inputs_.manualChosen = true;
        if (inputs_.onManual) {
            inputs_.onManual();
        }
        refresh();
    });
    manual->setObjectName(QStringLiteral("design-manually-button"));
    manual->setFixedSize(kDesignerMetrics.choiceMaxWidth, kDesignerMetrics.manualButtonHeight);
    column->addWidget(manual);
    body->addWidget(buttons, 0, Qt::AlignHCenter);
    return choice;
}

// Builds the frame of the form once and keeps pointers to the parts that change. The tile box
// stays empty here: buildLook fills it and sets the current values on every refresh.
QWidget* DesignerDesignStep::buildFull()
{
    const ScreenTexts texts(this);
    auto* full = new QWidget();
    auto* body = new QVBoxLayout(full);
    body->setContentsMargins(QMargins());
    body->setSpacing(kDesignerMetrics.rowGap);
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(new MerovinText(texts::wizardDesignTitle(*texts), merovinFont(MerovinFontRole::headline),
                                        palette::color(palette::kWhite), 0),
                        1);
    auto* redo = MerovinButton::text(
        texts::designWithAi(*texts),
        [this] {
            if (inputs_.onAi) {
                inputs_.onAi();
            }
        },
        MerovinButtonSize::small, MerovinIcon::rounded(QStringLiteral("auto_awesome")));
    redo->setObjectName(QStringLiteral("designer-redo-with-ai"));
    titleRow->addWidget(redo);
    body->addLayout(titleRow);
    // Without a preview of its own the step leaves preview_ unset, which buildLook checks for.
    if (inputs_.ownPreview) {
        auto* preview = new DesignerPassPreview(draft(), inputs_.art, false, inputs_.preview);
        preview_ = preview;
        body->addWidget(preview, 0, Qt::AlignHCenter);
    }
    auto* look = new QVBoxLayout();
    look->setContentsMargins(QMargins());
    look->setSpacing(kDesignerMetrics.rowGap);
    body->addLayout(look);
    tileRow_ = new DesignerWrapRow({}, kDesignerMetrics.rowGap);
    tilesBox_ = new KeptRowBox(Qt::Vertical, QMargins(), kDesignerMetrics.rowGap);
    look->addWidget(tilesBox_);
    addSectionTo(look, texts::backgroundColorLabel(*texts));
    // The callbacks in this form read draft() when they fire, not when they are built, so a colour
    // change keeps edits made since then.
    auto* swatches = new DesignerColorSwatches(
        draft().backgroundColor, [this](QString color) { report(draft().copyWith({.backgroundColor = color})); });
    swatches_ = swatches;
    look->addWidget(swatches);

    // Title, stepper and reward tiers share one widget, so buildLook can hide them together for a
    // points card.
    auto* stamps = new QWidget();
    stampSection_ = stamps;
    auto* stampColumn = new QVBoxLayout(stamps);
    stampColumn->setContentsMargins(QMargins());
    stampColumn->setSpacing(kDesignerMetrics.rowGap);
    addSectionTo(stampColumn, texts::stampCountLabel(*texts), texts::infoBodyStampCount(*texts));
    auto* stepper = new QHBoxLayout();
    stepper->setSpacing(kDesignerMetrics.rowGap);
    stampColumn->addLayout(stepper);
    // Neither stepper handler checks the range; buildLook keeps it by disabling the buttons. At 2
    // stamps minus is off, so a count of 1 is not asked for.
    minus_ = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("remove")), QString(),
                                   [this] { report(withStampCount(draft(), draft().stampCount - 1)); });
    minus_->setObjectName(QStringLiteral("stamp-count-minus"));
    stepper->addWidget(minus_);
    countValue_ = new MerovinText(QString::number(draft().stampCount), merovinFont(MerovinFontRole::title),
                                  palette::color(palette::kWhite), 1);
    countValue_->setObjectName(QStringLiteral("stamp-count-value"));
    stepper->addWidget(countValue_);
    plus_ = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("add")), QString(),
                                  [this] { report(withStampCount(draft(), draft().stampCount + 1)); });
    plus_->setObjectName(QStringLiteral("stamp-count-plus"));
    stepper->addWidget(plus_);
    stepper->addStretch(1);
    auto* tiers = new DesignerRewardTiers(draft().rewardTiers, draft().stampCount, [this](std::vector<RewardTier> t) {
        report(draft().copyWith({.rewardTiers = std::move(t)}));
    });
    tiers_ = tiers;
    stampColumn->addSpacing(kDesignerMetrics.smallGap);
    stampColumn->addWidget(tiers);
    body->addWidget(stamps);
    return full;
}

// Gathers the draft's image, the bytes held for the kind and its default address. Both the
// comparison in tile() and the drawing in imageTile() go through here, so they see the same
// source.
std::optional<PassImageSource> DesignerDesignStep::sourceOf(const QString& kind) const
{
    return resolveWizardImage(imageOfKind(draft(), kind), inputs_.art.bytesOf(kind), inputs_.art.defaultUrlOf(kind));
}

// While any kind uploads, the action is empty for all tiles. A logo pick runs in uploads_ itself,
// but the chooser runs in scope_: its upload restarts uploads_, which would otherwise end the
// coroutine that waits for the chooser.
std::function<void()> DesignerDesignStep::tapOf(const QString& kind)
{
    if (uploading_) {
        return {};
    }
    if (kind == QLatin1String("logo")) {
        return [this] { uploads_.restart().start([this] { return pickLogo(); }); };
    }
    return [this, kind] { scope_.start([this, kind] { return chooseImage(kind); }); };
}

QWidget* DesignerDesignStep::tile(const QString& kind, const QString& label)
{
    // A comparable snapshot of what the tile shows. The tap state is part of it because an upload
    // of another kind changes nothing else: while the logo uploads, the banner has the same source
    // and uploading false, yet must lose its action.
    struct TileView {
        std::optional<PassImageSource> source;
        bool uploading = false;
        bool taps = false;
        bool operator==(const TileView&) const = default;
    };
    const TileView view{sourceOf(kind), uploading_ == kind, !uploading_};
    const QString key = QStringLiteral("picker-tile-") + kind;
    return kept_.row(
        key, view, [&] { return imageTile(kind, label); },
        [&](QWidget* box, const TileView&) {
            // The row's key is also the object name that imageTile gives the tile inside the box,
            // so the two strings must stay equal for the tile to be found and updated in place.
            auto* shown = box->findChild<DesignerImageTile*>(key);
            if (shown == nullptr) {
                return false;
            }
            shown->show(view.source, view.uploading, tapOf(kind));
            return true;
        });
}

// Returns the box with tile and caption, which is what kept_ holds; only the tile within bears the
// key as its name. The banner alone fills its tile.
QWidget* DesignerDesignStep::imageTile(const QString& kind, const QString& label)
{
    auto* tile = new DesignerImageTile(label, sourceOf(kind), inputs_.images.fetch, kind == QLatin1String("banner"),
                                       uploading_ == kind, tapOf(kind));
    tile->setObjectName(QStringLiteral("picker-tile-") + kind);
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(QMargins());
    column->setSpacing(kDesignerMetrics.tileLabelGap);
    column->addWidget(tile);
    auto* caption =
        new MerovinText(label, merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kLight), 1);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    box->setFixedWidth(kDesignerMetrics.tile);
    return box;
}

// Brings the existing form up to date with the draft, the art, the running upload and the last
// failure. It relies on buildFull having run and is called only from refresh().
void DesignerDesignStep::buildLook()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    const bool points = d.subtype == LoyaltySubtype::points;
    // The tiles and the failure bar are kept by key and everything else is updated in place, so the form keeps
    // its height, its scroll position and the focus while typing or uploading.
    QList<QWidget*> tiles{tile(QStringLiteral("logo"), texts::wizardLogoLabel(*texts)),
                          tile(QStringLiteral("banner"), texts::wizardBannerLabel(*texts))};
    if (!points) {
        tiles.append(tile(QStringLiteral("stamp"), texts::wizardStampLabel(*texts)));
    }
    tileRow_->setChildren(tiles);
    QList<QWidget*> rows{tileRow_};
    // The failure text is the row's compared value, so a different message counts as a change
    // while the same one does not. Closing the bar clears failure_ and refreshes, and the row is
    // then no longer asked for.
    if (failure_) {
        rows << kept_.row(QStringLiteral("designer-upload-error"), *failure_, [&] {
            return errorBar(texts::designUploadFailed(*texts), *failure_, [this] {
                failure_.reset();
                refresh();
            });
        });
    }
    tilesBox_->setRows(rows);
    if (swatches_) {
        swatches_->setCurrent(d.backgroundColor);
    }
    if (preview_) {
        preview_->show(d, inputs_.art);
    }
    if (stampSection_) {
        stampSection_->setVisible(!points);
    }
    const int count = d.stampCount;
    // With 2 stamps only plus works and with 10 only minus; with 12, minus is still on and plus is
    // off.
    minus_->setEnabled(count > kMinStamps);
    countValue_->setText(QString::number(count));
    // Above the top only minus works, bringing an AI count back into range.
    plus_->setEnabled(count < kMaxStamps);
    if (tiers_) {
        tiers_->setTiers(d.rewardTiers, d.stampCount);
    }
}

// Picks a file, shows it at once and then uploads it. A cancelled, oversized or undecodable pick
// returns before the art is touched; from then on the guard undoes the change unless the upload
// succeeds. Callers run it in uploads_, so starting another one ends this one.
QCoro::Task<std::optional<DesignerDesignStep::Uploaded>> DesignerDesignStep::pickAndUpload(QString kind)
{
    if (!inputs_.images.pick) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<DesignerPickedImage>> picking = inputs_.images.pick();
    const std::optional<DesignerPickedImage> picked = co_await std::move(picking);
    if (!picked) {
        co_return std::nullopt;
    }
    if (picked->tooLarge) {
        failure_ = QString();
        refresh();
        co_return std::nullopt;
    }
    // Decoded only as a test: the picture is dropped, and the bytes are uploaded as they were
    // picked.
    if (QImage::fromData(picked->bytes).isNull()) {
        // A file that is no image is neither uploaded nor shown.
        failure_ = texts::designImageUnreadable(*ScreenTexts(this));
        refresh();
        co_return std::nullopt;
    }
    // Taken before onArt hands out the new bytes, as the guard needs the former ones. It may be
    // empty, and the guard then puts back the state without bytes.
    const std::optional<QByteArray> earlier = inputs_.art.bytesOf(kind);
    const QByteArray bytes = picked->bytes;
    // Set before the refresh below, which shows the spinner on this kind and takes the tap action
    // from the tiles; a failure left from an earlier try goes with the same refresh.
    uploading_ = kind;
    failure_.reset();
    if (inputs_.onArt) {
        inputs_.onArt(inputs_.art.withBytes(kind, bytes));
    }
    refresh();
    // Until the upload answers, every way out (a failure, a newer upload, a tile chosen meanwhile, the step
    // closing) puts the earlier bytes back, so the previews never show bytes that were not stored.
    bool stored = false;
    auto restore = qScopeGuard([this, kind, earlier, bytes, &stored] {
        if (stored) {
            return;
        }
        // The mark is cleared only while it still names this kind, so that of another kind stays.
        if (uploading_ == kind) {
            uploading_.reset();
        }
        // The art is put back only if it still holds this upload's bytes; bytes that replaced them
        // meanwhile are left alone.
        if (inputs_.onArt && inputs_.art.bytesOf(kind) == bytes) {
            inputs_.onArt(inputs_.art.withBytes(kind, earlier));
        }
        if (!closing_) {
            refresh();
        }
    });
    std::optional<TemplateFile> file;
    QString failureText;
    try {
        // Thrown rather than returned, so a missing service takes the same path as a failed
        // upload, with a message in the bar and the earlier bytes restored.
        if (!inputs_.images.upload) {
            throw Error({"templates", "no-upload-service"}, "no upload service");
        }
        QCoro::Task<TemplateFile> uploading = inputs_.images.upload(bytes, picked->fileName, uploadPurposeFor(kind));
        file = co_await std::move(uploading);
    } catch (const std::exception& error) {
        const ScreenTexts texts(this);
        failureText = templateUploadFailureMessage(*texts.operator->(), error);
    }
    if (!file) {
        // No refresh is needed here: the guard runs on the way out and its refresh shows the bar,
        // with failure_ already set.
        failure_ = failureText;
        co_return std::nullopt;
    }
    // Disarms the guard, so the new bytes stay in the art. The guard then no longer clears
    // uploading_ either, which is why that follows by hand.
    stored = true;
    uploading_.reset();
    refresh();
    WizardImage image;
    image.fileId = file->id;
    image.url = file->url;
    // The bytes go along with the stored image so that pickLogo can measure them without a fetch.
    co_return Uploaded{picked->bytes, image};
}

QCoro::Task<> DesignerDesignStep::pickLogo()
{
    QCoro::Task<std::optional<Uploaded>> running = pickAndUpload(QStringLiteral("logo"));
    const std::optional<Uploaded> uploaded = co_await std::move(running);
    if (!uploaded) {
        co_return;
    }
    // Reported before the bytes are decoded for measuring, so the draft has the logo first and its
    // width follows in a second report.
    report(draft().copyWith({.logo = uploaded->image}));
    const bool wide = isWideLogo(uploaded->bytes);
    // Names the logo again, so this copy is complete whatever draft() returns after the first
    // report.
    report(draft().copyWith({.logo = uploaded->image, .logoIsWide = wide}));
}

QCoro::Task<> DesignerDesignStep::chooseImage(QString kind)
{
    DesignerChooserInputs chooser;
    chooser.kind = kind;
    chooser.current = imageOfKind(draft(), kind);
    // Only a banner gets an extra tile, and only when the art carries a banner address.
    if (kind == QLatin1String("banner") && inputs_.art.bannerUrl) {
        chooser.extras.push_back({QStringLiteral("merovin-default"), *inputs_.art.bannerUrl, *inputs_.art.bannerUrl});
    }
    chooser.services = inputs_.images;
    // The upload callback is handed to the chooser and may be called after the step is gone, so it
    // holds the step weakly and answers none in that case.
    QPointer<DesignerDesignStep> self(this);
    chooser.upload = [self, kind](std::function<void(std::optional<WizardImage>)> done) {
        if (!self) {
            done(std::nullopt);
            return;
        }
        // The upload belongs to the step's uploads_, not to the chooser, so closing the chooser
        // does not by itself end it. The second function passes on only the stored image and drops
        // the bytes.
        self->uploads_.restart().start([self, kind] { return self->pickAndUpload(kind); },
                                       [done](std::optional<Uploaded> uploaded) {
                                           done(uploaded ? std::optional<WizardImage>(uploaded->image) : std::nullopt);
                                       });
    };
    QCoro::Task<std::optional<WizardImage>> open = openDesignerImageChooser(this, chooser);
    const std::optional<WizardImage> chosen = co_await std::move(open);
    // Cancelling leaves the draft as it was.
    if (!chosen) {
        co_return;
    }
    // pickAndUpload gives its images a fileId, so a chosen image without one cannot be the result
    // of the upload still running for this kind.
    if (!chosen->fileId && uploading_ == kind) {
        // A tile chosen while an upload ran wins; that upload ends and gives its bytes back.
        uploads_.cancel();
    }
    // tapOf sends the logo to pickLogo, so what is not a banner here goes to the stamp.
    if (kind == QLatin1String("banner")) {
        report(draft().copyWith({.hero = *chosen}));
    } else {
        report(draft().copyWith({.stamp = *chosen}));
    }
}

} // namespace merovin
