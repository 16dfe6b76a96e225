/*
 * Checks which settings rows and reader rights a signed-in person gets, for a collaborator, an
 * owner and an employee of the demo business. The tests sign in through the real auth service and
 * wait until the sign-in state has stopped loading and has an account, since the session kind is
 * read from it. Pages are then either built directly from a request or reached through the router,
 * and are judged by their layout and child widgets.
 */
#include "demo_root_fixture.h"

#include "app/main/reader_screens.h"
#include "app/main/route_pages.h"
#include "app/main/settings_screens.h"
#include "app/screens/reader/reader_screen_services.h"
#include "app/screens/settings/settings_screen.h"
#include "app/widgets/account/account_switcher_sheet.h"

#include <QTest>

namespace merovin::test {
namespace {

class SettingsGates : public DemoRootFixture {};

bool shows(const SettingsScreen& page, SettingsRowId row)
{
    // Answers from the layout the page reports, not from painted widgets, so a page that was built
    // but not put on screen can be asked too.
    for (const SettingsSectionSpec& section : page.layoutShown()) {
        if (section.rows.contains(row)) {
            return true;
        }
    }
    return false;
}

TEST_F(SettingsGates, TheSettingsPageOfASignedInCollaboratorHidesTheOwnersRows)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("staff@demo.merovin.test"),
                                            QStringLiteral("demo-staff-pass")));
    SignInState* user = context_->signIn();
    ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    ASSERT_EQ(user->sessionKind(), SessionKind::collaborator);

    // The page is built without the router, and the context is the one field filled in. The
    // unique_ptr owns the widget and deletes it at the end of the body, before TearDown runs.
    RoutePageRequest request;
    request.context = context_;
    std::unique_ptr<QWidget> widget(settingsPage(request));
    auto* page = qobject_cast<SettingsScreen*>(widget.get());
    ASSERT_NE(page, nullptr);
    drainEvents(2);
    for (const SettingsRowId row :
         {SettingsRowId::signUp, SettingsRowId::companies, SettingsRowId::teamMembers, SettingsRowId::invoices}) {
        EXPECT_FALSE(shows(*page, row)) << toString(row).toStdString();
    }
    // Without one row that must be present, a page with an empty layout would pass the loop above.
    EXPECT_TRUE(shows(*page, SettingsRowId::locations));
}

// The owner is also an editor of a second business: the page offers the switch, and the sheet lists both.
TEST_F(SettingsGates, AnOwnerWithAnActiveMembershipElsewhereGetsTheAccountSwitcherRow)
{
    // The stored template names demo-owner, the account that signs in below, and is written before
    // start(), so it is there when the app decides between its pages.
    preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("demo-membership"));
    preferences_->setString(
        DefaultTemplateService::kDataKey,
        QStringLiteral(R"({"id":"demo-membership","name":"Gym membership","type":"generic","userId":"demo-owner"})"));
    preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    start();
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/members"));
    SignInState* user = context_->signIn();
    ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    ASSERT_EQ(user->sessionKind(), SessionKind::owner);

    context_->router->go(QStringLiteral("/settings"));
    SettingsScreen* page = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Searched again at each poll, so the wait also covers the time before the router has
        // built the page.
        page = root_->findChild<SettingsScreen*>();
        return page != nullptr && page->settingsLoaded();
    })) << context_->router->location().toStdString();
    drainEvents(2);
    EXPECT_TRUE(shows(*page, SettingsRowId::accountSwitcher));
    auto* row = page->findChild<AccountSwitcherRow*>(QStringLiteral("account-switcher-row"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isShown());

    // A row without a size cannot be hit, so the click waits until layout has given it one.
    ASSERT_TRUE(waitFor([&] { return row->isVisible() && !row->rect().isEmpty(); }));
    QTest::mouseClick(row, Qt::LeftButton);
    AccountSwitcherSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = top_->findChild<AccountSwitcherSheet*>()) != nullptr; }));
    // The option names end in the account id, so these two lines ask for the owner's own business
    // and the second one.
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("account-option-demo-owner")), nullptr);
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("account-option-demo-partner")), nullptr);
}

// The reader pages read the signed-in person from the holder under the sign-in state.
TEST_F(SettingsGates, TheReaderPagesSeeTheSignedInDeskLoginAsAnEmployee)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("desk@demo.merovin.test"),
                                            QStringLiteral("demo-desk-pass")));
    SignInState* user = context_->signIn();
    ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    ASSERT_EQ(user->sessionKind(), SessionKind::employee);

    EXPECT_TRUE(readerScreenServicesOf(context_).employee());
}

} // namespace
} // namespace merovin::test
