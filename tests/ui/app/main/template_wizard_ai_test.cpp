/*
 * Tests the wizard's AI design path with a website or a Facebook page as the source, in the
 * website case up to the published template, and the source page when no social source is offered.
 * Clicks and key presses drive the widgets, while the checks read both the screen and the state
 * behind it: flow() for the AI stage and result, the controller for the draft, the publisher for
 * the created record. Waits stand between the steps because connections, drafts and page changes
 * can arrive later than the click.
 */
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"
#include "wizard_ai_fixture.h"

#include <QApplication>

namespace merovin::test {
namespace {

class WizardAiFlow : public WizardAiFixture {
protected:
    // The options hold for the whole suite, as this runs once before its first test.
    static void SetUpTestSuite() { startSandbox({QStringLiteral("--ai-frame-delay-ms"), QStringLiteral("0")}); }
};

class WizardAiWithoutSocial : public WizardAiFixture {
protected:
    static void SetUpTestSuite() { startSandbox({QStringLiteral("--meta-providers"), QString()}); }
};

TEST_F(WizardAiFlow, AWebsiteDraftIsAcceptedAndPublishedKeepingTheChosenSubtype)
{
    openAiPages("points");
    // Both providers configured: the field is left without the focus, Instagram comes before Facebook.
    EXPECT_EQ(find(QStringLiteral("ai-social-coming-soon")), nullptr);
    EXPECT_NE(QApplication::focusWidget(), editor(QStringLiteral("ai-website-field")));
    ASSERT_TRUE(shown(QStringLiteral("ai-connect-facebook")));
    // Global coordinates make the two comparable even under different parents; the smaller y is
    // the higher one.
    EXPECT_LT(find(QStringLiteral("ai-connection-instagram"))->mapToGlobal(QPoint()).y(),
              find(QStringLiteral("ai-connect-facebook"))->mapToGlobal(QPoint()).y());

    // Taken before the AI draft, to show further down that accepting the design leaves the preset
    // alone.
    const QString preset = wizard()->controller().draft().enrollPresetId;
    QTest::keyClicks(editor(QStringLiteral("ai-website-field")), QStringLiteral("nohost"));
    QTest::keyClick(editor(QStringLiteral("ai-website-field")), Qt::Key_Return);
    ASSERT_TRUE(shown(QStringLiteral("ai-website-error")));
    // keyClicks adds to the text already there; without clearing, the field would hold
    // nohostharbour-gym.example.
    editor(QStringLiteral("ai-website-field"))->clear();
    QTest::keyClicks(editor(QStringLiteral("ai-website-field")), QStringLiteral("harbour-gym.example"));
    QTest::keyClick(editor(QStringLiteral("ai-website-field")), Qt::Key_Return);
    ASSERT_TRUE(shown(QStringLiteral("ai-preview-step")));
    // The sandbox made a points design because it was asked for one.
    ASSERT_TRUE(flow().result().has_value());
    // The default is true, so a design that lacks the key fails here just like one that collects
    // stamps.
    EXPECT_EQ(flow().result()->pass.value("useStampCollection", true), false);

    click(QStringLiteral("ai-use-design"));
    ASSERT_TRUE(waitFor([&] { return wizard()->controller().index() == WizardController::kDesignPage; }));
    const TemplateDraft& draft = wizard()->controller().draft();
    EXPECT_TRUE(draft.aiDesign.has_value());
    EXPECT_EQ(draft.subtype, LoyaltySubtype::points);
    EXPECT_EQ(draft.enrollPresetId, preset);
    EXPECT_TRUE(draft.name.endsWith(QStringLiteral(" Rewards"))) << draft.name.toStdString();
    ASSERT_TRUE(shown(QStringLiteral("wizard-design-step")));

    proceed(); // links from the design
    proceed();
    click(QStringLiteral("enroll-method-qr"));
    proceed();
    proceed();
    proceed();
    proceed();
    ASSERT_TRUE(waitFor([&] { return wizard() != nullptr && wizard()->publisher().createdRecord().has_value(); }))
        << "not created";
    EXPECT_EQ(wizard()->publisher().status(), WizardCreateStatus::success);
}

TEST_F(WizardAiFlow, FacebookConnectsAPageIsChosenInTheSheetAndDraftsFromIt)
{
    openAiPages("stamps");
    click(QStringLiteral("ai-connect-facebook"));
    // One status check after the sign-in: several pages, so the page choice.
    ASSERT_TRUE(shown(QStringLiteral("ai-page-choice-step")));
    EXPECT_EQ(authorised_, 200);
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_NE(find(QStringLiteral("ai-page-page-demo-kids")), nullptr);
    click(QStringLiteral("ai-back"));

    // The row asks for a page; the sheet lists them and saves the choice without drafting.
    ASSERT_TRUE(shown(QStringLiteral("ai-connection-facebook")));
    auto* row = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actionText(), QStringLiteral("Choose a Page"));
    EXPECT_EQ(row->changePageButton(), nullptr);
    QTest::mouseClick(row->surface(), Qt::LeftButton, {}, row->surface()->rect().center());
    ASSERT_TRUE(shown(QStringLiteral("facebook-page-sheet")));
    // At most 70 percent of the window, in whole pixels: a window 860 high allows 602.
    EXPECT_LE(find(QStringLiteral("facebook-page-sheet"))->height(), root_->window()->height() * 70 / 100);
    click(QStringLiteral("ai-page-page-demo-studio"));
    // The choice counts as saved once the connection names the page and no reload is running. The
    // stage check after it shows that no draft was started.
    ASSERT_TRUE(waitFor([&] {
        const std::optional<MetaConnection> facebook = flow().connection(AiDraftSource::facebook);
        return facebook && facebook->accountId == QStringLiteral("page-demo-studio") && !flow().connectionsLoading();
    }));
    EXPECT_EQ(flow().stage(), AiStage::source);

    // The row is looked up again in each poll and once more below, since a changed connection may
    // replace the widget and leave the old pointer invalid.
    ASSERT_TRUE(waitFor([&] {
        auto* usable = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
        return usable != nullptr && usable->actionText() == QStringLiteral("Design from this");
    }));
    row = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
    EXPECT_NE(row->changePageButton(), nullptr);
    QTest::mouseClick(row->surface(), Qt::LeftButton, {}, row->surface()->rect().center());
    ASSERT_TRUE(shown(QStringLiteral("ai-preview-step")));
    EXPECT_EQ(flow().lastSource(), AiDraftSource::facebook);
    EXPECT_EQ(flow().result()->profileName, QStringLiteral("Demo Fitness Studio"));
}

TEST_F(WizardAiWithoutSocial, TheComingSoonNoteShowsAndTheFieldTakesTheFocus)
{
    openAiPages("points");
    ASSERT_TRUE(shown(QStringLiteral("ai-social-coming-soon")));
    EXPECT_EQ(find(QStringLiteral("ai-connect-facebook")), nullptr);
    // The focus can arrive after the page is shown, hence a wait and not a single check.
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == editor(QStringLiteral("ai-website-field")); }));

    // By hand: back on the design page, which still offers the AI or manual choice.
    click(QStringLiteral("ai-design-manually"));
    ASSERT_TRUE(shown(QStringLiteral("design-with-ai-button")));
    EXPECT_EQ(wizard()->controller().index(), WizardController::kDesignPage);
    // The page index is the same after accepting an AI design, so this flag and the stage are what
    // show that no way of designing has been settled yet.
    EXPECT_FALSE(wizard()->controller().manualDesignChosen());
    EXPECT_EQ(flow().stage(), AiStage::none);
}

} // namespace
} // namespace merovin::test
