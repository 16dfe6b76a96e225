/*
 * Opens the Locations page as the demo owner, sends a door command through the page's own buttons,
 * and asks the sandbox whether the command reached the controller. The checks thus cover both what
 * the page shows and what the backend recorded.
 */
#include "demo_root_fixture.h"

#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/screens/locations/locations_tab.h"
#include "platform/http/http_client.h"

namespace merovin::test {
namespace {

// The Locations page of the program (`/doors`), built by its page builder over the demo business.
class LocationsDoorsPage : public DemoRootFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the preferences and context used below. The
        // template is chosen before start() so that sign-in leads to /members, and only from there
        // does the router go to /doors.
        DemoRootFixture::SetUp();
        setMerovinToastTiming({0});
        chooseDemoMembershipTemplate();
        start();
        signInAsOwner();
        ASSERT_TRUE(waitForLocation("/members"));
        context_->router->go(QStringLiteral("/doors"));
        ASSERT_TRUE(waitFor([&] { return top_->findChild<LocationsTab*>() != nullptr; }));
    }
    void TearDown() override
    {
        // The toast timing is set through a free function and would outlast this test, so the
        // default value is put back.
        setMerovinToastTiming({});
        DemoRootFixture::TearDown();
    }

    QWidget* shown(const QString& name) const
    {
        // Hidden or zero-sized widgets are passed over, since a click on them would not act as a
        // user's would.
        for (QWidget* widget : top_->findChildren<QWidget*>(name)) {
            if (widget->isVisible() && !widget->rect().isEmpty()) {
                return widget;
            }
        }
        return nullptr;
    }
    bool click(const QString& name)
    {
        if (!waitFor([&] { return shown(name) != nullptr; })) {
            return false;
        }
        // The widget is looked up again instead of being kept from the wait, as the page may
        // rebuild it.
        QTest::mouseClick(shown(name), Qt::LeftButton);
        return true;
    }
    bool showsText(const QString& text) const
    {
        for (const MerovinText* label : top_->findChildren<MerovinText*>()) {
            if (label->isVisible() && label->text() == text) {
                return true;
            }
        }
        return false;
    }
    std::size_t commandsOf(const char* serial)
    {
        // Asks the sandbox's admin endpoint, not the page, so the count is independent of what the
        // UI claims.
        HttpClient http;
        const HttpResponse answer = runTask(
            http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/controllerCommands")),
                          {{"serialNumber", serial}}, HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        EXPECT_EQ(answer.status, 200);
        return parseJson(answer.body).value_or(Json::object())["commands"].size();
    }
};

TEST_F(LocationsDoorsPage, ALocationsDoorsShowTheirControllersOnlineAndOpenWithTheSession)
{
    ASSERT_TRUE(click(QStringLiteral("location-demo-savska")));
    // The row is rebuilt when the live statuses arrive: look it up each time.
    const auto linkOfStudioDoor = [&](const char* link) {
        // While the row is being rebuilt there may be no door at all; that counts as "not this
        // status" and the wait goes on.
        QWidget* door = shown(QStringLiteral("door-demo-terminal-studio"));
        return door != nullptr && door->findChild<QWidget*>(QStringLiteral("door-status-") + link) != nullptr;
    };
    EXPECT_TRUE(waitFor([&] { return linkOfStudioDoor("connected"); }));
    EXPECT_FALSE(linkOfStudioDoor("disconnected"));

    // The sandbox is shared by the suite and may already hold commands, so the test compares
    // counts: 2 before must become 3, and a command sent twice would fail with 4.
    const std::size_t before = commandsOf("ZK-7781");
    ASSERT_TRUE(click(QStringLiteral("door-open-demo-terminal-studio")));
    ASSERT_TRUE(click(QStringLiteral("terminal-open-confirm")));
    // The texts are read only once the result is on screen, because the command finishes
    // asynchronously.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("terminal-open-result")) != nullptr; }));
    EXPECT_FALSE(showsText(QStringLiteral("You need to be signed in.")));
    EXPECT_TRUE(showsText(QStringLiteral("Command sent to the controller.")));
    EXPECT_EQ(commandsOf("ZK-7781"), before + 1);
}

} // namespace
} // namespace merovin::test
