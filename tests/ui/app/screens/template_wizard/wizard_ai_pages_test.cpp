/*
 * Drives the source, generating, preview and failure pages of the wizard as real widgets and
 * checks what they show and which callbacks they run. The source page is tested through a harness
 * that writes its actions into one list of strings, so a test can compare both what ran and in
 * what order. Its connect action stays suspended until the test completes a gate, which makes the
 * busy state last as long as needed. The other pages are built directly with default drafts and
 * empty inputs.
 */
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/mobile/template_wizard/ai/ai_failure_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_generating_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_preview_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_source_step.h"
#include "platform/async/completion.h"
#include "tests/support/event_pump.h"

#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Events are drained before the press so that pending layout has given the widget its size, and
// after it so that queued reactions are done when the caller checks. A failed ASSERT returns from
// this helper only: the calling test is marked failed but runs on.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    test::drainEvents();
    ASSERT_FALSE(widget->rect().isEmpty());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    test::drainEvents();
}

// Pages are numbered from 0, so pages = 2 gives "page-0" and "page-1"; 0 leaves the list empty.
// The account name is the same for every connection, and a test that needs none resets it.
MetaConnection connection(const char* provider, bool connected, bool expired, bool needsSelection, int pages)
{
    MetaConnection made;
    made.provider = QString::fromLatin1(provider);
    made.configured = true;
    made.connected = connected;
    made.expired = expired;
    made.needsSelection = needsSelection;
    made.accountName = QStringLiteral("Kava Bar");
    for (int i = 0; i < pages; ++i) {
        made.pages.push_back({QStringLiteral("page-%1").arg(i), QStringLiteral("Page %1").arg(i), {}, {}});
    }
    return made;
}

// A source page with every action recorded.
struct SourceHarness {
    // The actions capture this, so a harness must stay where it was built and must not be copied
    // or moved.
    explicit SourceHarness(AiSourceStep::Inputs inputs)
    {
        AiSourceStep::Actions actions;
        actions.generate = [this](QString address, AiDraftSource) { calls << "generate " + address; };
        actions.useSource = [this](AiDraftSource source) { calls << "use " + aiDraftSourceName(source); };
        actions.connect = [this](AiDraftSource source) -> QCoro::Task<> {
            calls << "connect " + aiDraftSourceName(source);
            // The coroutine keeps its own handle to the gate in its frame, then suspends until a
            // test completes it. The call is recorded before that, so it is in the list while the
            // connection is still pending.
            const Completion<void> gate = connecting;
            co_await gate.wait();
        };
        actions.choosePage = [this] { calls << QStringLiteral("choose page"); };
        step = std::make_unique<AiSourceStep>(QString(), inputs, actions, nullptr, AvatarFetch());
        step->resize(420, 860);
        step->show();
        test::drainEvents();
    }
    // Returns null when the page has no row for the provider, which the loading test relies on.
    CompactConnectionRow* row(const char* provider) const
    {
        return step->findChild<CompactConnectionRow*>(QStringLiteral("ai-connection-") + QLatin1String(provider));
    }

    // Declared before step, so these are destroyed after it and the page's actions cannot outlive
    // the list and the gate they use.
    QStringList calls;
    Completion<void> connecting;
    std::unique_ptr<AiSourceStep> step;
};

TEST(WizardAiPages, ConnectionRowsSayTheirStateAndRunTheOneActionThatFits)
{
    // The name goes into the trace and the rest are the expected results. The first case sets both
    // expired and needsSelection with three pages, and expects the expiry to win: "Reconnect"
    // rather than "Choose a Page".
    struct Case {
        const char* name;
        MetaConnection given;
        QString subtitle;
        QString action;
        QString call;
        bool changePage;
    };
    const QList<Case> cases = {
        {"expired, also asking for a page", connection("facebook", true, true, true, 3), "Connection expired",
         "Reconnect", "connect facebook", false},
        {"facebook asking for a page", connection("facebook", true, false, true, 3), "3 Pages available",
         "Choose a Page", "choose page", false},
        {"facebook usable with one page", connection("facebook", true, false, false, 1), "Kava Bar", "Design from this",
         "use facebook", false},
        {"facebook usable with two pages", connection("facebook", true, false, false, 2), "Kava Bar",
         "Design from this", "use facebook", true},
        // Instagram has no page choice: a row asking for one connects again.
        {"instagram asking for a page", connection("instagram", true, false, true, 1), "1 Page available",
         "Choose a Page", "connect instagram", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The false is the loading flag. A new harness for each case starts with an empty call
        // list.
        SourceHarness harness({{{c.given.provider, c.given}}, false});
        CompactConnectionRow* row = harness.row(c.given.provider.toLatin1().constData());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->subtitleText(), c.subtitle);
        EXPECT_EQ(row->actionText(), c.action);
        // A separate change button is expected only in the case with a usable connection and two
        // pages; with one page there is nothing to change to.
        EXPECT_EQ(row->changePageButton() != nullptr, c.changePage);
        click(row->surface());
        // Comparing the whole list also fails when a press runs a second action besides the
        // expected one.
        EXPECT_EQ(harness.calls, QStringList{c.call});
    }
}

TEST(WizardAiPages, ABusyRowShowsASpinnerAndIgnoresPresses)
{
    SourceHarness harness({{{"instagram", connection("instagram", false, true, false, 0)},
                            {"facebook", connection("facebook", true, false, false, 2)}},
                           false});
    // The usable row runs its action at once. The expired one starts a connect that waits at the
    // gate, so connecting() still names instagram when it is read.
    click(harness.row("facebook")->surface());
    click(harness.row("instagram")->surface());
    EXPECT_EQ(harness.step->connecting(), AiDraftSource::instagram);
    EXPECT_NE(harness.row("instagram")->findChild<MerovinSpinner*>(QStringLiteral("ai-connection-busy")), nullptr);
    // One connection at a time: a second press connects nothing more.
    click(harness.row("instagram")->surface());
    EXPECT_EQ(harness.calls, (QStringList{"use facebook", "connect instagram"}));
    // Completing the gate lets the coroutine resume through the event loop, so the state is polled
    // for up to 5 seconds instead of being read straight away.
    harness.connecting.complete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.step->connecting().has_value(); }, 5000));
}

TEST(WizardAiPages, LoadingShowsOnlyASpinnerEvenOverAnOlderMap)
{
    // The map already holds a usable connection, yet with loading set no row may appear. The
    // update below passes the same map with loading off, so the flag alone accounts for the
    // difference.
    SourceHarness harness({{{"facebook", connection("facebook", true, false, false, 2)}}, true});
    EXPECT_NE(harness.step->findChild<MerovinSpinner*>(QStringLiteral("ai-connections-loading")), nullptr);
    EXPECT_EQ(harness.row("facebook"), nullptr);
    harness.step->update({{{"facebook", connection("facebook", true, false, false, 2)}}, false});
    test::drainEvents();
    EXPECT_EQ(harness.step->findChild<MerovinSpinner*>(QStringLiteral("ai-connections-loading")), nullptr);
    EXPECT_NE(harness.row("facebook"), nullptr);
}

TEST(WizardAiPages, TheAccountLineShowsOnlyForASocialSourceWithAnIdentity)
{
    struct Case {
        AiDraftSource source;
        std::optional<MetaConnection> given;
        bool line;
    };
    // A copy of a usable connection without its account name, to show that being connected is not
    // enough for the line.
    MetaConnection nameless = connection("facebook", true, false, false, 1);
    nameless.accountName.reset();
    const QList<Case> cases = {
        {AiDraftSource::website, connection("facebook", true, false, false, 1), false},
        {AiDraftSource::facebook, connection("facebook", true, false, false, 1), true},
        {AiDraftSource::facebook, nameless, false},
        {AiDraftSource::instagram, std::nullopt, false},
    };
    for (const Case& c : cases) {
        AiGeneratingStep step({}, std::nullopt, c.source, c.given, {}, {}, nullptr, AvatarFetch());
        EXPECT_EQ(step.findChild<QWidget*>(QStringLiteral("ai-source-account")) != nullptr, c.line)
            << aiDraftSourceName(c.source).toStdString();
    }
}

TEST(WizardAiPages, ThePreviewStartsOnTheApplePosterAndKeepsTheLayoutAcrossFaces)
{
    AiPreviewStep step(TemplateDraft(), PassDepictionSources(), {}, nullptr);
    EXPECT_EQ(step.face(), PassFace::apple);
    EXPECT_TRUE(step.poster());
    // The poster choice is switched off on Apple, then the face goes to Google and back. Reading
    // false at the end shows that a change of face does not restore the default of true.
    step.setPoster(false);
    step.setFace(PassFace::google);
    step.setFace(PassFace::apple);
    EXPECT_FALSE(step.poster());
    EXPECT_EQ(step.face(), PassFace::apple);
}

TEST(WizardAiPages, TheFailurePageRetriesOnlyWhenAllowed)
{
    for (bool canRetry : {true, false}) {
        QStringList calls;
        AiFailureStep::Actions actions;
        actions.retry = [&] { calls << "retry"; };
        actions.changeSource = [&] { calls << "change source"; };
        AiFailureStep step(QStringLiteral("Quota reached"), canRetry, actions, nullptr);
        step.resize(420, 860);
        step.show();
        EXPECT_EQ(step.findChild<QWidget*>(QStringLiteral("ai-retry")) != nullptr, canRetry);
        // Without retry that button does not exist, so the press goes to the change-source button
        // and the other action is expected.
        click(step.findChild<QWidget*>(canRetry ? QStringLiteral("ai-retry") : QStringLiteral("ai-change-source")));
        EXPECT_EQ(calls, QStringList{canRetry ? "retry" : "change source"});
    }
}

} // namespace
} // namespace merovin
