/*
 * Shows a finished draft as a pass and lets the user switch its face and layout before accepting
 * it. The draft stays as given, while face_ and poster_ change: the picker leads to setFace or
 * setPoster, which store the value and call refresh, and refresh brings both the picker and the
 * picture in line. The other buttons only run the callbacks from Actions.
 */
#include "app/screens/mobile/template_wizard/ai/ai_preview_step.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/screens/mobile/template_wizard/widgets/segmented_picker.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"

#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

// The picker's callbacks defer each change with a zero timer, so it is made back in the event loop
// and not inside the picker's own handler. The step is the timer's context object, so a change
// still waiting when the step is destroyed is dropped.
AiPreviewStep::AiPreviewStep(TemplateDraft draft, PassDepictionSources sources, Actions actions, QWidget* accountButton,
                             QWidget* parent)
    : QWidget(parent), draft_(std::move(draft))
{
    setObjectName(QStringLiteral("ai-preview-step"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* page = new AiScaffold(actions.back, accountButton, true);
    root->addWidget(page);
    QVBoxLayout* column = page->column();
    column->addWidget(aiHeading(texts::wizardAiHereIsYourPass(*texts)));
    // Built once: a new face or layout is shown in place, so the focus on a segment stays.
    picker_ = buildPassFacePicker(
        face_, poster_, [this](PassFace face) { QTimer::singleShot(0, this, [this, face] { setFace(face); }); },
        [this](bool poster) { QTimer::singleShot(0, this, [this, poster] { setPoster(poster); }); });
    picker_->setObjectName(QStringLiteral("ai-face-picker"));
    column->addWidget(picker_);
    pass_ = new PassDepiction(inputs(), std::move(sources));
    pass_->setObjectName(QStringLiteral("ai-pass-preview"));
    pass_->setMaximumWidth(kWizardAiMetrics.previewMaxWidth);
    column->addWidget(pass_, 0, Qt::AlignHCenter);
    auto* use = new WizardGradientButton(texts::wizardAiUseThisDesign(*texts), actions.use);
    use->setObjectName(QStringLiteral("ai-use-design"));
    column->addWidget(use);
    auto* again = MerovinButton::secondary(texts::wizardTryAgain(*texts), actions.tryAgain);
    again->setObjectName(QStringLiteral("ai-try-again"));
    again->setFixedHeight(kWizardAiMetrics.buttonHeight);
    again->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(again);
    auto* manual = MerovinButton::text(texts::wizardAiDesignMyselfInstead(*texts), actions.designManually);
    manual->setObjectName(QStringLiteral("ai-design-manually"));
    column->addWidget(manual, 0, Qt::AlignHCenter);
    // Needs picker_ and pass_, so it has to follow the building of both.
    refresh();
}

// Derives what the depiction draws from the current state, so the first picture and later ones
// follow the same rules.
PassDepictionInputs AiPreviewStep::inputs() const
{
    PassDepictionInputs given;
    given.draft = draft_;
    given.face = face_;
    // The poster layout counts on the Apple face only. With poster_ true, another face gets poster
    // false here, but poster_ itself is untouched, so returning to Apple shows the poster again.
    given.poster = face_ == PassFace::apple && poster_;
    given.showBarcode = true;
    given.barcodeScale = 1;
    given.useDefaultArt = true;
    return given;
}

void AiPreviewStep::setFace(PassFace face)
{
    face_ = face;
    refresh();
}

// On a face other than Apple the value is stored, but the picture's inputs stay the same until
// Apple is chosen.
void AiPreviewStep::setPoster(bool poster)
{
    poster_ = poster;
    refresh();
}

// The picker gets poster_ as stored, the depiction the value that inputs() narrows to the Apple
// face.
void AiPreviewStep::refresh()
{
    updatePassFacePicker(picker_, face_, poster_);
    pass_->setInputs(inputs());
}

} // namespace merovin
