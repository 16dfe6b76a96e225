/*
 * Checks the sheet that makes the reader act as a tag carrying a pass link, from opening to its
 * answer. A scenario scripts the replies of the reader tool, and the tool's log shows which
 * commands were sent and how they ended. While the sheet is open the normal read loop is paused;
 * after Finish it runs again only if it ran before. The answer is true when a phone read the link
 * and false when emulation or the write failed.
 */
#include "tests/support/reader_screen_fixture.h"

#include "app/design/widgets/merovin_text.h"
#include "app/screens/reader/tag_emulation_dialog.h"

namespace merovin::test {
namespace {

// Parameters, not captures: they live in the coroutine's frame.
QCoro::Task<> showAndStore(QWidget* context, QString passId, TagEmulationServices services, std::optional<bool>* out)
{
    *out = co_await TagEmulationDialog::show(context, passId, services);
}

class TagEmulationTest : public ReaderScreenFixture {
protected:
    // Opens the sheet for `passId`; the answer lands in result_.
    void open(const QString& passId, std::optional<TemplateRecord> selected = std::nullopt)
    {
        TagEmulationServices services;
        services.reader = holder_.get();
        services.bridge = bridge_.get();
        services.clock = &clock_;
        // The lambda holds its own copy, because the coroutine still uses the services after
        // open() has returned.
        services.selectedTemplate = [selected] { return selected; };
        services.accountDomain = [] { return std::optional<QString>(QStringLiteral("account.example")); };
        services.defaultHost = QStringLiteral("pass.example.test");
        // The task isn't awaited: a QCoro task starts at once and goes on whenever events are
        // handled. It writes through the pointer when the sheet is answered, so result_ has to
        // outlive it.
        showAndStore(scope_->child(), passId, services, &result_);
        ASSERT_TRUE(pumpUntil([this] { return dialog() != nullptr; }));
    }
    TagEmulationDialog* dialog() const { return window_->findChild<TagEmulationDialog*>(); }
    QString shownText() const
    {
        auto* text = window_->findChild<MerovinText*>(QStringLiteral("tag-emulation-text"));
        return text != nullptr ? text->text() : QString();
    }
    void pressFinish()
    {
        auto* finish = window_->findChild<MerovinButton*>(QStringLiteral("tag-emulation-finish"));
        ASSERT_NE(finish, nullptr);
        QTest::mouseClick(finish, Qt::LeftButton);
    }

    // Empty until the sheet is answered, which keeps "still open" apart from the answer false.
    std::optional<bool> result_;
};

TEST_F(TagEmulationTest, APhoneReadingTheLinkClosesWithTrueAndReadingResumes)
{
    // The three status replies are not read, busy and read. The error in the middle must not end
    // the wait.
    writeScenario(R"({"idleReadMs": 100, "commands": {"get_emulation_status": [
        {"reply": {"status": "ok", "wasRead": false}}, {"reply": {"status": "error", "error": "busy"}},
        {"reply": {"status": "ok", "wasRead": true}}]}})");
    startAndConnect();
    TemplateRecord gym = templateRecord("gym", "Gym");
    firestore::Map domain;
    domain.set("verified", firestore::Value(true));
    domain.set("domain", firestore::Value(std::string("gym.example")));
    gym.set("domainConfig", firestore::Value(domain));
    open(QStringLiteral("pass-42"), gym);
    EXPECT_EQ(dialog()->passUrl(), QStringLiteral("https://gym.example/pass-42"));
    render(QStringLiteral("tag_emulation_preparing.png"));

    // The sheet can vanish while events are pumped, so the pointer is looked up and tested on
    // every round.
    ASSERT_TRUE(pumpUntil([this] { return dialog() && dialog()->emulating() && !dialog()->initializing(); }))
        << bridgeLog().toStdString();
    // The stored flag is true as long as emulation lasts and false again after a regular end, as
    // the last line of this test checks.
    EXPECT_EQ(preferences_->getBool(CardReaderProvider::kWasInEmulationKey), true);
    EXPECT_FALSE(holder_->isPolling());
    EXPECT_TRUE(toolLog().contains(QStringLiteral("write_emulation_url -> ok")));
    EXPECT_EQ(shownText(), QStringLiteral("Place a phone on the reader to share the pass link."));
    render(QStringLiteral("tag_emulation_waiting.png"));

    ASSERT_TRUE(pumpUntil([this] { return dialog() && dialog()->done(); }));
    EXPECT_EQ(shownText(), QStringLiteral("Pass link shared successfully!"));
    render(QStringLiteral("tag_emulation_done.png"));
    // Finish pressed before the sheet closed by itself: it closes once, with true.
    pressFinish();
    ASSERT_TRUE(pumpUntil([this] { return result_.has_value(); }));
    EXPECT_EQ(result_, true);
    EXPECT_TRUE(toolLog().contains(QStringLiteral("exit_emulation -> ok")));
    // Reading may resume a little after the answer, so it is waited for and not checked at once.
    ASSERT_TRUE(pumpUntil([this] { return holder_->isPolling(); }));
    EXPECT_EQ(preferences_->getBool(CardReaderProvider::kWasInEmulationKey), false);
}

TEST_F(TagEmulationTest, EmulationRefusedTwiceShowsTheErrorAndFinishAnswersFalse)
{
    // Refused by the tool, and again by the restarted one. The read loop was not running: it stays off.
    writeScenario(R"({"idleReadMs": 100, "commands": {"enter_emulation": [{"reply": {"status": "error"}}]}})");
    open(QStringLiteral("pass-7"));
    // No template is selected here, so the link is built on the account's domain.
    EXPECT_EQ(dialog()->passUrl(), QStringLiteral("https://account.example/pass-7"));
    ASSERT_TRUE(pumpUntil([this] { return dialog()->errorText().has_value(); })) << bridgeLog().toStdString();
    EXPECT_EQ(shownText(), QStringLiteral("Failed to enter emulation mode"));
    // After a refused start the URL must not be written at all.
    EXPECT_FALSE(toolLog().contains(QStringLiteral("write_emulation_url")));
    render(QStringLiteral("tag_emulation_error.png"));

    // Escape does not close it; Finish does.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    drainEvents();
    ASSERT_NE(dialog(), nullptr);
    pressFinish();
    // The click only starts the closing; the answer arrives later, once events have been handled.
    EXPECT_TRUE(dialog()->finishing());
    ASSERT_TRUE(pumpUntil([this] { return result_.has_value(); })) << toolLog().toStdString();
    EXPECT_EQ(result_, false);
    // A read loop started by mistake would need time to show, so the test lets some pass before it
    // checks that polling is off.
    pumpFor(2'000);
    EXPECT_FALSE(holder_->isPolling());
    // The flag may be unset or false here; both count as not in emulation.
    EXPECT_EQ(preferences_->getBool(CardReaderProvider::kWasInEmulationKey).value_or(false), false);
}

TEST_F(TagEmulationTest, AFailedWriteLeavesEmulationAtOnce)
{
    writeScenario(R"({"idleReadMs": 100, "commands": {"write_emulation_url": [{"reply": {"status": "error"}}]}})");
    startAndConnect();
    open(QStringLiteral("pass-9"));
    ASSERT_TRUE(pumpUntil([this] { return dialog()->errorText().has_value(); }));
    EXPECT_EQ(shownText(), QStringLiteral("Failed to write URL to tag"));
    // Logged before Finish is pressed: the failed write itself ends emulation, not the closing of
    // the sheet.
    EXPECT_TRUE(toolLog().contains(QStringLiteral("exit_emulation -> ok")));
    // The read loop stays paused until Finish.
    EXPECT_FALSE(holder_->isPolling());
    pressFinish();
    ASSERT_TRUE(pumpUntil([this] { return result_.has_value() && holder_->isPolling(); }));
    EXPECT_EQ(result_, false);
}

} // namespace
} // namespace merovin::test
