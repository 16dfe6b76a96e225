#pragma once

#include "app/models/template_draft.h"

#include <QString>
#include <optional>

namespace merovin {

// The designer's six steps, in their order.
enum class DesignerStep { setup, design, links, signUp, location, review };
enum class DesignerCreateStatus { idle, creating, success, error };
// What a close request does: nothing, ask first, or close at once.
enum class DesignerLeave { ignore, confirm, close };
// What the side pane draws.
enum class DesignerSidePane { none, pass, enroll };

inline constexpr int kDesignerStepCount = 6;
// Widths from which the body keeps a side pane and the strip labels every chip.
inline constexpr int kDesignerSidePaneMinWidth = 1000;
inline constexpr int kDesignerStripLabelMinWidth = 860;

// The designer's state without widgets: the working draft, the step navigation with its gates, leaving and
// the publish status; the widgets read it and report every change through it.
class DesignerController {
public:
    // The draft a new designer starts from.
    static TemplateDraft initialDraft();

    const TemplateDraft& draft() const { return draft_; }
    // A step's new draft: replaces the draft and counts as a change.
    void setDraft(TemplateDraft draft);
    // The business name from the user document, trimmed; empty keeps the draft. Not a change.
    void fillIssuerName(const QString& companyName);
    // The localised row labels, the first time only. Not a change.
    void localiseRowLabels(const PassRowLabels& labels);
    bool changed() const { return changed_; }

    DesignerStep step() const { return step_; }
    DesignerStep furthestStep() const { return furthest_; }
    static int stepIndex(DesignerStep step) { return static_cast<int>(step); }
    // Where a move to `step` lands: on sign-up instead of any later step while a sign-up link is no web address.
    DesignerStep reachable(DesignerStep step) const;
    void goTo(DesignerStep step);
    // True when it starts publishing (on review); else it moves to the following step, as far as it may.
    bool next();
    void back();

    // A chip can be pressed at or before the furthest step, except the current one.
    bool chipPressable(DesignerStep step) const;
    // Below the label width only the current chip carries its label.
    bool chipShowsLabel(DesignerStep step, int stripWidth) const;
    bool showsBack() const { return step_ != DesignerStep::setup; }
    // While the design step offers AI or manual design, the footer has no way forward.
    bool showsDesignChoice() const;
    void chooseManualDesign() { manualDesign_ = true; }
    bool manualDesignChosen() const { return manualDesign_; }
    bool showsContinue() const { return !showsDesignChoice(); }
    bool continueEnabled() const;
    // The strip and the footer show only while nothing is being published.
    bool showsStepStrip() const { return status_ == DesignerCreateStatus::idle; }
    static bool compact(int bodyWidth) { return bodyWidth < kDesignerSidePaneMinWidth; }
    DesignerSidePane sidePane(int bodyWidth) const;

    const std::optional<QString>& notice() const { return notice_; }
    void setNotice(std::optional<QString> text) { notice_ = std::move(text); }

    DesignerCreateStatus createStatus() const { return status_; }
    void setCreateStatus(DesignerCreateStatus status) { status_ = status; }
    const std::optional<QString>& createdId() const { return createdId_; }
    void setCreatedId(std::optional<QString> id) { createdId_ = std::move(id); }
    bool canLeaveFreely() const { return !changed_ || createdId_.has_value(); }
    DesignerLeave leaveDecision() const;

private:
    TemplateDraft draft_ = initialDraft();
    bool changed_ = false;
    bool rowLabelsLocalised_ = false;
    DesignerStep step_ = DesignerStep::setup;
    DesignerStep furthest_ = DesignerStep::setup;
    bool manualDesign_ = false;
    std::optional<QString> notice_;
    DesignerCreateStatus status_ = DesignerCreateStatus::idle;
    std::optional<QString> createdId_;
};

} // namespace merovin
