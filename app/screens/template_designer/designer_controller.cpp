/*
 * Keeps the working draft and decides which step may be shown and how a close request is answered.
 * Moves by next() and back() go through goTo(), which lets reachable() cap the target. The enum's
 * order is the order of the steps, since targets and gates compare its integer values.
 */
#include "app/screens/template_designer/designer_controller.h"

#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/steps/designer_enroll_links.h"

namespace merovin {

TemplateDraft DesignerController::initialDraft()
{
    // The model's defaults are the designer's starting values.
    return TemplateDraft{};
}

// Sets changed_, which makes leaving ask first; prefilled values are written to draft_ directly so
// that they do not.
void DesignerController::setDraft(TemplateDraft draft)
{
    draft_ = std::move(draft);
    changed_ = true;
}

void DesignerController::fillIssuerName(const QString& companyName)
{
    const QString trimmed = companyName.trimmed();
    if (!trimmed.isEmpty()) {
        draft_ = draft_.copyWith({.issuerName = trimmed});
    }
}

void DesignerController::localiseRowLabels(const PassRowLabels& labels)
{
    // Without the flag, a later call would overwrite row labels that came in through setDraft()
    // since.
    if (rowLabelsLocalised_) {
        return;
    }
    rowLabelsLocalised_ = true;
    draft_ = draft_.copyWith({.rowLabels = labels});
}

DesignerStep DesignerController::reachable(DesignerStep step) const
{
    // From signUp (index 3), next() asks for location (4) and gets signUp back while a link is
    // invalid. Moves to signUp or earlier pass.
    if (stepIndex(step) > stepIndex(DesignerStep::signUp) && invalidEnrollLinkField(draft_.enroll)) {
        return DesignerStep::signUp;
    }
    return step;
}

void DesignerController::goTo(DesignerStep target)
{
    const DesignerStep step = reachable(target);
    step_ = step;
    // furthest_ only grows, so the later chips stay pressable after going back. The notice is
    // cleared even when the step stays the same, so a notice about a blocked move must be set
    // after this call.
    if (stepIndex(step) > stepIndex(furthest_)) {
        furthest_ = step;
    }
    notice_.reset();
}

bool DesignerController::next()
{
    // Review is the last enum value; returning here keeps the cast below within the enum.
    if (step_ == DesignerStep::review) {
        return true;
    }
    goTo(static_cast<DesignerStep>(stepIndex(step_) + 1));
    return false;
}

void DesignerController::back()
{
    if (step_ != DesignerStep::setup) {
        goTo(static_cast<DesignerStep>(stepIndex(step_) - 1));
    }
}

bool DesignerController::chipPressable(DesignerStep step) const
{
    return step != step_ && stepIndex(step) <= stepIndex(furthest_);
}

bool DesignerController::chipShowsLabel(DesignerStep step, int stripWidth) const
{
    return stripWidth >= kDesignerStripLabelMinWidth || step == step_;
}

bool DesignerController::showsDesignChoice() const
{
    return step_ == DesignerStep::design && !draft_.aiDesign && !manualDesign_;
}

bool DesignerController::continueEnabled() const
{
    return step_ != DesignerStep::review || templateDraftCanCreate(draft_);
}

DesignerSidePane DesignerController::sidePane(int bodyWidth) const
{
    if (compact(bodyWidth)) {
        return DesignerSidePane::none;
    }
    return step_ == DesignerStep::signUp ? DesignerSidePane::enroll : DesignerSidePane::pass;
}

DesignerLeave DesignerController::leaveDecision() const
{
    if (status_ == DesignerCreateStatus::creating) {
        return DesignerLeave::ignore;
    }
    return canLeaveFreely() ? DesignerLeave::close : DesignerLeave::confirm;
}

} // namespace merovin
