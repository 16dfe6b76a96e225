/*
 * Drives the template designer's controller without any widgets and reads back its decisions: the
 * current and furthest step, which chips can be pressed and labelled, which footer buttons and
 * side pane show, and what leaving does. Most answers are computed from the step, the draft, the
 * creation state and a width passed in by the caller. Draft edits go through setDraft, which also
 * marks the controller as changed, and that mark later decides whether leaving asks first.
 */
#include "app/screens/template_designer/designer_controller.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Jumps straight to a step, which works because goTo does not require the steps between to be
// visited; the initial draft has nothing that blocks the way.
DesignerController atStep(DesignerStep step)
{
    DesignerController controller;
    controller.goTo(step);
    return controller;
}

} // namespace

TEST(DesignerNavigation, ChipsArePressableUpToTheFurthestStepExceptTheCurrentOne)
{
    DesignerController controller;
    // Going to review first raises the furthest step, and returning to setup does not lower it.
    // The loop starts at 1 because setup, the current step, has index 0.
    controller.goTo(DesignerStep::review);
    controller.goTo(DesignerStep::setup);
    for (int i = 1; i < kDesignerStepCount; ++i) {
        EXPECT_TRUE(controller.chipPressable(static_cast<DesignerStep>(i))) << i;
    }
    EXPECT_FALSE(controller.chipPressable(DesignerStep::setup));

    DesignerController early = atStep(DesignerStep::links);
    // Going back from links lands on design but keeps links as the furthest step, so its chip
    // stays pressable while the steps beyond it do not.
    early.back();
    EXPECT_EQ(early.step(), DesignerStep::design);
    EXPECT_EQ(early.furthestStep(), DesignerStep::links);
    EXPECT_TRUE(early.chipPressable(DesignerStep::links));
    EXPECT_FALSE(early.chipPressable(DesignerStep::signUp));
    EXPECT_FALSE(early.chipPressable(DesignerStep::review));
}

TEST(DesignerNavigation, NextMovesOnUntilReviewWhereItPublishes)
{
    DesignerController controller;
    controller.chooseManualDesign();
    // After i calls the index is i, so the loop ends on review, the last step. One more call
    // returns true, the signal to publish, and leaves the step where it is.
    for (int i = 1; i < kDesignerStepCount; ++i) {
        EXPECT_FALSE(controller.next());
        EXPECT_EQ(DesignerController::stepIndex(controller.step()), i);
    }
    EXPECT_TRUE(controller.next());
    EXPECT_EQ(controller.step(), DesignerStep::review);
    controller.goTo(DesignerStep::setup);
    // On the first step back does nothing, and the button is hidden there.
    controller.back();
    EXPECT_EQ(controller.step(), DesignerStep::setup);
    EXPECT_FALSE(controller.showsBack());
}

TEST(DesignerNavigation, ChangingTheStepClearsTheNotice)
{
    DesignerController controller;
    controller.setNotice(QStringLiteral("Page connection failed"));
    controller.goTo(DesignerStep::design);
    EXPECT_FALSE(controller.notice());
}

TEST(DesignerStrip, OnlyTheCurrentChipKeepsItsLabelBelowTheWidth)
{
    const DesignerController controller = atStep(DesignerStep::links);
    struct Case {
        int width;
        DesignerStep chip;
        bool label;
    };
    // The limit is 860: at that width another step's chip still has its label, at 859 it has lost
    // it. The current chip, links, keeps its label at 859.
    for (const Case& c : {Case{860, DesignerStep::setup, true}, Case{859, DesignerStep::setup, false},
                          Case{859, DesignerStep::links, true}, Case{400, DesignerStep::review, false}}) {
        EXPECT_EQ(controller.chipShowsLabel(c.chip, c.width), c.label) << c.width;
    }
}

TEST(DesignerFooter, ContinueIsHiddenWhileTheDesignChoiceShowsAndGatedByTheNameOnReview)
{
    DesignerController design = atStep(DesignerStep::design);
    // The design step first offers a choice of how to design, and Continue stays hidden until the
    // choice is made, while Back remains available.
    EXPECT_TRUE(design.showsDesignChoice());
    EXPECT_FALSE(design.showsContinue());
    EXPECT_TRUE(design.showsBack());
    design.chooseManualDesign();
    EXPECT_TRUE(design.showsContinue());

    DesignerController aiDrafted = atStep(DesignerStep::design);
    // This is a copy of the draft, so the AI design takes effect only once it is handed back
    // through setDraft. Even an empty JSON object counts as a design and closes the choice.
    TemplateDraft withAi = aiDrafted.draft();
    withAi.aiDesign = Json::object();
    aiDrafted.setDraft(withAi);
    EXPECT_FALSE(aiDrafted.showsDesignChoice());

    struct Case {
        DesignerStep step;
        QString name;
        bool enabled;
    };
    // The name matters on review alone, and it is judged after trimming: spaces and a tab count as
    // empty, " Gold " does not.
    for (const Case& c : {Case{DesignerStep::setup, "", true}, Case{DesignerStep::location, "  ", true},
                          Case{DesignerStep::review, "", false}, Case{DesignerStep::review, " \t ", false},
                          Case{DesignerStep::review, " Gold ", true}}) {
        DesignerController controller;
        controller.chooseManualDesign();
        // copyWith replaces the named field and carries over the rest of the draft.
        controller.setDraft(controller.draft().copyWith({.name = c.name}));
        controller.goTo(c.step);
        EXPECT_EQ(controller.continueEnabled(), c.enabled) << c.name.toStdString();
    }
}

TEST(DesignerLayout, SidePaneFromAThousandWideAndTheSignUpPreviewOnlyOnItsStep)
{
    struct Case {
        DesignerStep step;
        int width;
        DesignerSidePane pane;
    };
    // The pane appears from 1000 upwards, the same limit at which compact turns false. The sign-up
    // step swaps the pass preview for the enroll one, but below the limit it shows none either.
    for (const Case& c : {Case{DesignerStep::design, 1000, DesignerSidePane::pass},
                          Case{DesignerStep::design, 999, DesignerSidePane::none},
                          Case{DesignerStep::signUp, 1000, DesignerSidePane::enroll},
                          Case{DesignerStep::signUp, 999, DesignerSidePane::none},
                          Case{DesignerStep::review, 1280, DesignerSidePane::pass}}) {
        EXPECT_EQ(atStep(c.step).sidePane(c.width), c.pane) << c.width;
    }
    EXPECT_TRUE(DesignerController::compact(999));
    EXPECT_FALSE(DesignerController::compact(1000));
}

TEST(DesignerLeaving, AsksOnlyWhileChangedAndNothingCreatedAndIgnoresWhileCreating)
{
    struct Case {
        const char* name;
        bool edited;
        std::optional<QString> created;
        DesignerCreateStatus status;
        DesignerLeave leave;
    };
    // The order of the checks shows in the rows: a running creation is ignored first, edited or
    // not; then an existing id closes without asking, even after an error; only then does an edit
    // ask for confirmation.
    for (const Case& c : {
             Case{"no edit", false, std::nullopt, DesignerCreateStatus::idle, DesignerLeave::close},
             Case{"edited", true, std::nullopt, DesignerCreateStatus::idle, DesignerLeave::confirm},
             Case{"edited, create failed", true, std::nullopt, DesignerCreateStatus::error, DesignerLeave::confirm},
             Case{"created, design failed", true, QString("tpl-1"), DesignerCreateStatus::error, DesignerLeave::close},
             Case{"creating", true, std::nullopt, DesignerCreateStatus::creating, DesignerLeave::ignore},
             Case{"creating unedited", false, QString("tpl-1"), DesignerCreateStatus::creating, DesignerLeave::ignore},
         }) {
        DesignerController controller;
        if (c.edited) {
            // The initial subtype is stamps, so points is a real difference in the draft.
            controller.setDraft(controller.draft().copyWith({.subtype = LoyaltySubtype::points}));
        }
        controller.setCreatedId(c.created);
        controller.setCreateStatus(c.status);
        EXPECT_EQ(controller.leaveDecision(), c.leave) << c.name;
    }
}

TEST(DesignerStart, IssuerNameAndRowLabelsAreFilledWithoutCountingAsAChange)
{
    DesignerController controller;
    // The name is stored trimmed, and the blank one passed later does not overwrite it.
    controller.fillIssuerName(QStringLiteral("  Café Nord "));
    controller.localiseRowLabels({QStringLiteral("Nom"), QStringLiteral("Points"), QStringLiteral("Tampons")});
    // Labels are filled once: this second call leaves "Nom" in place.
    controller.localiseRowLabels({QStringLiteral("Later"), QStringLiteral("Later"), QStringLiteral("Later")});
    controller.fillIssuerName(QStringLiteral("   "));
    EXPECT_EQ(controller.draft().issuerName, QStringLiteral("Café Nord"));
    EXPECT_EQ(controller.draft().rowLabels.memberName, QStringLiteral("Nom"));
    EXPECT_FALSE(controller.changed());
    EXPECT_EQ(controller.leaveDecision(), DesignerLeave::close);

    // Re-selecting the current value still counts as an edit.
    controller.setDraft(controller.draft());
    EXPECT_TRUE(controller.changed());
}

TEST(DesignerStart, InitialDraftIsAStampCardInRedWithThreeSignUpFields)
{
    const TemplateDraft draft = DesignerController::initialDraft();
    EXPECT_EQ(draft.type, QStringLiteral("loyalty"));
    EXPECT_EQ(draft.subtype, LoyaltySubtype::stamps);
    EXPECT_EQ(draft.backgroundColor, QStringLiteral("#d6322d"));
    EXPECT_EQ(draft.stampCount, 5);
    EXPECT_EQ(draft.enrollPresetId, QStringLiteral("yours"));
    EXPECT_TRUE(draft.locationConfirmed);
    EXPECT_FALSE(draft.addLocationTrigger);
    EXPECT_TRUE(draft.logoIsWide);
    EXPECT_EQ(draft.enroll.fields.size(), 3u);
}

TEST(DesignerNavigation, NoStepPastSignUpWhileASignUpLinkIsNoWebAddress)
{
    DesignerController controller = atStep(DesignerStep::signUp);
    // A local copy that is edited twice in this test; each edit reaches the controller through
    // setDraft.
    EnrollConfig enroll = controller.draft().enroll;
    enroll.privacyUrl = QStringLiteral("not a link");
    controller.setDraft(controller.draft().copyWith({.enroll = enroll}));
    EXPECT_FALSE(controller.next());
    EXPECT_EQ(controller.step(), DesignerStep::signUp);
    // Jumping ahead is held back just like next: the step stays on sign-up and the furthest step
    // does not rise. Going back to links is still allowed.
    controller.goTo(DesignerStep::review);
    EXPECT_EQ(controller.step(), DesignerStep::signUp);
    EXPECT_EQ(controller.furthestStep(), DesignerStep::signUp);
    controller.goTo(DesignerStep::links);
    EXPECT_EQ(controller.step(), DesignerStep::links);

    // An address without a scheme is accepted, and with it the way to review opens, even from
    // links.
    enroll.privacyUrl = QStringLiteral("cafe.example/privacy");
    controller.setDraft(controller.draft().copyWith({.enroll = enroll}));
    controller.goTo(DesignerStep::review);
    EXPECT_EQ(controller.step(), DesignerStep::review);
}
