/*
 * Walks the wizard's AI pages in the demo app and saves pictures of the sources, the page choice,
 * generating, the preview and a failure. The target folder is read first and a test skips without
 * it; after that each shot lets the window settle and grabs it from the screen. The path is
 * sequential: a Facebook page must be chosen before a design can be generated from it, and the
 * failing reply is scripted only after the good preview.
 */
#include "wizard_ai_fixture.h"

#include <QDir>
#include <QScreen>

namespace merovin::test {
namespace {

// Saves the wizard's AI pages as PNGs of the 420 × 860 window, signed in as the demo owner. Runs only when
// MEROVIN_WIZARD_AI_SHOTS names the folder (under a real display, e.g. xvfb-run).
class WizardAiShotsFixture : public WizardAiFixture {
protected:
    // Must run before the first shot, as it sets folder_ and creates the folder with any missing
    // parents. False means the variable is unset or empty, and the caller skips.
    bool ready()
    {
        folder_ = qEnvironmentVariable("MEROVIN_WIZARD_AI_SHOTS");
        if (folder_.isEmpty()) {
            return false;
        }
        QDir().mkpath(folder_);
        return true;
    }
    void shot(const QString& name, int settleMs = 500)
    {
        // The condition is never met, so this is a plain pause of settleMs in which the page comes
        // to rest.
        waitFor([] { return false; }, settleMs);
        QWidget* window = top_->window();
        window->screen()->grabWindow(window->winId()).save(folder_ + QStringLiteral("/wizard_ai_") + name + ".png");
    }
    QString folder_;
};

class WizardAiShots : public WizardAiShotsFixture {};
// GoogleTest runs SetUpTestSuite per fixture class, so other sandbox options need a class of their
// own.
class WizardAiShotsWithoutSocial : public WizardAiShotsFixture {
protected:
    static void SetUpTestSuite() { startSandbox({QStringLiteral("--meta-providers"), QString()}); }
};

TEST_F(WizardAiShots, EveryPageAt420By860)
{
    if (!ready()) {
        GTEST_SKIP() << "MEROVIN_WIZARD_AI_SHOTS is not set";
    }
    openAiPages("stamps", QSize(420, 860));
    shot(QStringLiteral("source_with_social"));

    click(QStringLiteral("ai-connect-facebook"));
    ASSERT_TRUE(shown(QStringLiteral("ai-page-choice-step")));
    shot(QStringLiteral("page_choice"));
    click(QStringLiteral("ai-back"));
    ASSERT_TRUE(shown(QStringLiteral("ai-connection-surface")));
    for (QWidget* surface : root_->window()->findChildren<QWidget*>(QStringLiteral("ai-connection-surface"))) {
        // The surface's name does not tell which connection it belongs to; the parent's name does.
        if (surface->parentWidget()->objectName() == QLatin1String("ai-connection-facebook")) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        }
    }
    ASSERT_TRUE(shown(QStringLiteral("facebook-page-sheet")));
    shot(QStringLiteral("page_sheet"), 700);
    click(QStringLiteral("ai-page-page-demo-studio"));
    // While a page is still to be chosen, a click on the surface opens the sheet; afterwards the
    // same click starts generating. This wait keeps the second click from landing in the first
    // state.
    ASSERT_TRUE(waitFor([&] {
        const std::optional<MetaConnection> facebook = flow().connection(AiDraftSource::facebook);
        return facebook && !facebook->needsSelection && !flow().connectionsLoading();
    }));
    shot(QStringLiteral("source_facebook_chosen"));
    for (QWidget* surface : root_->window()->findChildren<QWidget*>(QStringLiteral("ai-connection-surface"))) {
        if (surface->parentWidget()->objectName() == QLatin1String("ai-connection-facebook")) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        }
    }
    ASSERT_TRUE(shown(QStringLiteral("ai-generating-step")));
    shot(QStringLiteral("generating_facebook"), 1300);

    ASSERT_TRUE(shown(QStringLiteral("ai-preview-step")));
    QWidget* faces = find(QStringLiteral("face-picker"));
    ASSERT_NE(faces, nullptr);
    QWidget* google = faces->findChild<QWidget*>(QStringLiteral("segment-1"));
    ASSERT_NE(google, nullptr);
    QTest::mouseClick(google, Qt::LeftButton, {}, google->rect().center());
    shot(QStringLiteral("preview_google"), 1500);

    click(QStringLiteral("ai-back"));
    // Scripted before the address is submitted, so that request meets the 403 and ends on the
    // failure step.
    admin(QStringLiteral("aiScript"),
          {{"uid", "demo-owner"}, {"status", 403}, {"body", R"({"error":"Quota reached"})"}});
    ASSERT_TRUE(shown(QStringLiteral("ai-website-field")));
    QTest::keyClicks(editor(QStringLiteral("ai-website-field")), QStringLiteral("harbour-gym.example"));
    QTest::keyClick(editor(QStringLiteral("ai-website-field")), Qt::Key_Return);
    ASSERT_TRUE(shown(QStringLiteral("ai-failure-step")));
    shot(QStringLiteral("failure"));
}

TEST_F(WizardAiShotsWithoutSocial, TheSourcePageWithoutSocialSources)
{
    if (!ready()) {
        GTEST_SKIP() << "MEROVIN_WIZARD_AI_SHOTS is not set";
    }
    openAiPages("points", QSize(420, 860));
    ASSERT_TRUE(shown(QStringLiteral("ai-social-coming-soon")));
    shot(QStringLiteral("source_without_social"));
}

} // namespace
} // namespace merovin::test
