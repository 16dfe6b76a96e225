/*
 * Shows the draft before it is finished: a pass preview and a list of summary lines, both redrawn
 * by refresh whenever the controller reports a change. The name field is the one input; it writes
 * to the controller, and the change returns to the preview through the same signal. The wording of
 * the lines and the choice to ask for a name come from the review_summary functions, while this
 * code only lays them out.
 */
#include "app/screens/mobile/template_wizard/pages/review_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/template_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/review_summary.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {
namespace {

// Used for the first build and for every refresh, so the preview keeps the same face and options
// and only the draft differs between calls.
PassDepictionInputs previewInputs(const TemplateDraft& draft)
{
    PassDepictionInputs inputs;
    inputs.draft = draft;
    inputs.useDefaultArt = true;
    inputs.showBarcode = true;
    inputs.face = PassFace::apple;
    inputs.poster = true;
    return inputs;
}

} // namespace

// The name controller is made even when no field is shown, and it takes the draft's name once.
// refresh leaves it alone, so the cursor and the text being typed are not reset by the page's own
// edits.
ReviewStep::ReviewStep(WizardController& wizard, PassDepictionSources preview, QWidget* parent)
    : QWidget(parent), wizard_(wizard), name_(new MerovinTextController(wizard.draft().name, this)),
      rows_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("wizard-review-step"));
    const ScreenTexts texts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.gap);
    column->addWidget(wizardTitle(texts::wizardReviewTitle(*texts)));
    column->addWidget(wizardSubtitle(texts::wizardReviewSubtitle(*texts)));
    // Decided once, when the page is built; a later change of the draft neither adds nor removes
    // the field.
    if (reviewNeedsName(wizard_.draft())) {
        MerovinTextFieldOptions options;
        options.controller = name_;
        options.label = texts::templateNameLabel(*texts);
        options.placeholder = texts::templateNameHint(*texts);
        options.onChanged = [this](const QString& text) { wizard_.setDraft(wizard_.draft().copyWith({.name = text})); };
        auto* field = new MerovinTextField(options);
        field->setObjectName(QStringLiteral("review-name-field"));
        column->addWidget(field);
    }
    preview_ = new PassDepiction(previewInputs(wizard_.draft()), std::move(preview));
    preview_->setObjectName(QStringLiteral("review-pass-preview"));
    column->addWidget(preview_);
    rows_->setContentsMargins(QMargins());
    rows_->setSpacing(kWizardMetrics.gap);
    column->addLayout(rows_);
    // refresh writes to preview_ and rows_, so both must be in place before this first call and
    // before the signal is connected.
    refresh();
    connect(&wizard_, &WizardController::changed, this, [this] { refresh(); });
}

void ReviewStep::refresh()
{
    // Passes new inputs to the existing preview instead of building another widget.
    preview_->setInputs(previewInputs(wizard_.draft()));
    const ScreenTexts texts(this);
    kept_.begin();
    std::vector<WizardPlace> places;
    int index = 0;
    // A line whose caption and value stay keeps its widget.
    for (const ReviewSummaryRow& summary : reviewSummaryRows(*texts.operator->(), wizard_.draft())) {
        // The key is the line's position and the compared value is the whole summary, icon
        // included. Adding a back link, for example, changes only the value under "review-row-3",
        // so the other five lines keep their widgets.
        const QString name = QStringLiteral("review-row-%1").arg(index++);
        places.push_back({kept_.row(name, summary, [&] {
            auto* row = new QWidget();
            row->setObjectName(name);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(QMargins());
            layout->setSpacing(kWizardMetrics.introGapSmall);
            layout->addWidget(new MerovinIconView(MerovinIcon::outlined(summary.icon), kWizardMetrics.avatarIcon,
                                                  palette::color(palette::kAccent)));
            auto* texts2 = new QVBoxLayout();
            texts2->setSpacing(0);
            texts2->addWidget(new MerovinText(summary.caption, merovinFont(MerovinFontRole::caption),
                                              palette::color(palette::kSecondary)));
            texts2->addWidget(new MerovinText(summary.value, merovinFont(MerovinFontRole::bodyStrong),
                                              palette::color(palette::kWhite), 2));
            layout->addLayout(texts2, 1);
            return row;
        })});
    }
    // The places are laid out in the order they were pushed, which is the order reviewSummaryRows
    // returns.
    showWizardRows(rows_, places);
    kept_.finish();
}

} // namespace merovin
