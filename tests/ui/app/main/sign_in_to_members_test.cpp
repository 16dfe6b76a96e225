/*
 * Signs seeded demo accounts in against the sandbox and follows the router from the login page,
 * through the template picker, to the members page in the shell. The choice made in the picker is
 * stored under the keys of DefaultTemplateService, and the redirects and the shell's template
 * selection depend on it; some tests write those keys before start() to imitate an earlier
 * session. Answers arrive asynchronously, so a test waits for a location or a widget before it
 * acts on it. drainEvents() covers the places where queued work has to run but no single condition
 * marks its end.
 */
#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/l10n/localization_provider.h"
#include "app/main/main_shell.h"
#include "app/main/root_view.h"
#include "app/main/standard_holders.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/null_reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/network_state_provider.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/screens/members/members_screen.h"
#include "app/screens/templates/template_picker_screen.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "demo_root_fixture.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/os/fakes/fake_connectivity.h"
#include "platform/os/fakes/fake_notifications.h"
#include "platform/os/fakes/fake_tray.h"
#include "platform/os/fakes/fake_window_control.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "platform/secrets/fakes/memory_credential_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

namespace merovin::test {
namespace {

using SignInToMembers = DemoRootFixture;

TEST_F(SignInToMembers, TheMembersPageListsTheDemoMembersOfTheChosenTemplate)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/template-picker"));
    // The picker's location is reached before its cards are there, because the templates still
    // have to load. A click before this wait would get a null widget.
    ASSERT_TRUE(
        waitFor([&] { return root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership")); }));
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership")),
                      Qt::LeftButton);
    // Selecting a card and confirming it are separate steps. The pending events run in between, so
    // that the button has taken up the selection when it is clicked.
    drainEvents();
    QTest::mouseClick(root_->findChild<MerovinButton*>(QStringLiteral("template-picker-continue")), Qt::LeftButton);
    ASSERT_TRUE(waitForLocation("/members"));
    // A missing screen and a list still filling both count as not ready. Ten is the size of the
    // first page, so the template may have more members than that.
    ASSERT_TRUE(waitFor([&] {
        auto* screen = root_->findChild<MembersScreen*>(QStringLiteral("members-screen"));
        return screen != nullptr && screen->shownMembers().size() == 10;
    })) << "the first page of the demo members";
}

// Follows one default through its life: chosen in the picker, stored, shown as the shell's
// selection, replaced on the active templates page, and left behind at sign-out.
TEST_F(SignInToMembers, APasswordSignInPicksTheDefaultInThePickerAndThenEntersMembers)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/template-picker")) << context_->router->location().toStdString();
    EXPECT_EQ(root_->mainShell(), nullptr);
    ASSERT_TRUE(waitFor([&] {
        return root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-loyalty"));
    })) << "the picker lists the account's templates";

    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-loyalty")), Qt::LeftButton);
    drainEvents();
    auto* proceed = root_->findChild<MerovinButton*>(QStringLiteral("template-picker-continue"));
    ASSERT_NE(proceed, nullptr);
    const QString folder = QString::fromUtf8(MEROVIN_BIN_DIR) + QStringLiteral("/app_shell_png");
    QDir().mkpath(folder);
    // The result of saving is not checked here, so a picture that cannot be written does not fail
    // the sign-in test.
    top_->grab().save(folder + QStringLiteral("/template_picker_demo.png"));
    QTest::mouseClick(proceed, Qt::LeftButton);

    ASSERT_TRUE(waitForLocation("/members"));
    // The choice has to be stored by the time /members is reached, since a signed-in user without
    // a default is kept at the picker.
    EXPECT_EQ(preferences_->getString(DefaultTemplateService::kIdKey), QStringLiteral("demo-loyalty"));
    // The shell shows its frame once the user data is there.
    drainEvents(6);
    // The shell can exist before its frame does, so the condition tests the two in this order and
    // does not call frame() on a null shell.
    ASSERT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->frame(); }));
    drainEvents(6);
    // Checked again because the events run since the wait may have rebuilt the frame.
    ASSERT_NE(root_->mainShell()->frame(), nullptr);
    EXPECT_EQ(root_->mainShell()->frame()->selectedRoute(), QStringLiteral("/members"));
    // The shell's keeper holds the stored choice as the selection.
    GlobalTemplateProvider* selection = context_->templateSelection();
    EXPECT_EQ(selection->selectedTemplateId(), QStringLiteral("demo-loyalty"));
    top_->grab().save(folder + QStringLiteral("/shell_demo_members.png"));

    // The active templates page inside the shell changes the set through the shell's keeper: a second
    // loyalty template joins the set behind the default.
    context_->router->go(QStringLiteral("/settings/active-templates"));
    // The card of the current default serves as the sign that the page has loaded; the click below
    // then goes to the other template.
    ASSERT_TRUE(waitFor([&] { return root_->findChild<QWidget*>(QStringLiteral("active-template-demo-loyalty")); }));
    ASSERT_NE(root_->mainShell()->activeTemplates(), nullptr);
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("active-template-demo-membership")), Qt::LeftButton);
    // The selection in memory and the stored id are separate and may change at different moments,
    // so each has its own wait. Both have to move from demo-loyalty to demo-membership.
    ASSERT_TRUE(waitFor([&] { return selection->selectedTemplateId() == QStringLiteral("demo-membership"); }));
    ASSERT_TRUE(waitFor(
        [&] { return preferences_->getString(DefaultTemplateService::kIdKey) == QStringLiteral("demo-membership"); }));

    // The picker is no longer reachable, and signing out lands on the sign-in page.
    context_->router->go(QStringLiteral("/template-picker"));
    // The location before this was /settings/active-templates, so the wait cannot be met by an old
    // value: reaching /members means that the picker route was redirected.
    ASSERT_TRUE(waitForLocation("/members"));
    // The sign-out is made on the authentication object and not through the shell, so the shell
    // has to notice the change by itself.
    FirebaseApp::instance().auth().signOut();
    ASSERT_TRUE(waitForLocation("/login"));
    EXPECT_EQ(root_->mainShell(), nullptr);
}

// The desk login was created when the sandbox was seeded, well inside its first hour: its seeded users
// document, not the one-hour rule, decides, and the front desk works in the business it belongs to.
TEST_F(SignInToMembers, TheSeededDeskLoginSkipsOnboardingAndEntersTheShellOfItsBusiness)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    // Collects the locations reported from the login page onwards. Onboarding might be passed
    // through for just a moment, which a look at the final location would miss.
    QStringList visited;
    QObject::connect(context_->router, &Router::locationChanged, root_,
                     [&] { visited.append(context_->router->location()); });
    runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("desk@demo.merovin.test"),
                                            QStringLiteral("demo-desk-pass")));
    ASSERT_TRUE(waitForLocation("/template-picker")) << visited.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitFor([&] {
        return root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership"));
    })) << "the picker lists the business's templates";
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership")),
                      Qt::LeftButton);
    drainEvents();
    QTest::mouseClick(root_->findChild<MerovinButton*>(QStringLiteral("template-picker-continue")), Qt::LeftButton);
    ASSERT_TRUE(waitForLocation("/members"));
    ASSERT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->frame(); }));
    EXPECT_FALSE(visited.contains(QStringLiteral("/onboarding"))) << visited.join(QLatin1Char(' ')).toStdString();
    SignInState* user = context_->signIn();
    // The account id is optional and the state may still be loading when the frame appears, so
    // both are waited for before the values are compared.
    ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    EXPECT_EQ(user->sessionKind(), SessionKind::employee);
    // The desk login works under the owner's account id and not its own, which ties it to the data
    // of that business.
    EXPECT_EQ(user->effectiveAccountId(), std::optional<QString>(QStringLiteral("demo-owner")));
}

// The seeded team member may see members and scan: the sidebar offers what those permissions open, no more.
TEST_F(SignInToMembers, TheSeededTeamMembersSidebarShowsWhatItsPermissionsOpen)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("staff@demo.merovin.test"),
                                            QStringLiteral("demo-staff-pass")));
    // Either page is a valid next stop. The picker steps below run only if the user was stopped
    // there, and both ways end at /members.
    ASSERT_TRUE(waitFor([&] {
        const QString at = context_->router->location();
        return at == QStringLiteral("/template-picker") || at == QStringLiteral("/members");
    })) << context_->router->location().toStdString();
    if (context_->router->location() == QStringLiteral("/template-picker")) {
        ASSERT_TRUE(waitFor(
            [&] { return root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership")); }));
        QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("template-picker-card-demo-membership")),
                          Qt::LeftButton);
        drainEvents();
        QTest::mouseClick(root_->findChild<MerovinButton*>(QStringLiteral("template-picker-continue")), Qt::LeftButton);
        ASSERT_TRUE(waitForLocation("/members"));
    }
    // An entry that has to appear is awaited first. Without this, the checks for absent entries
    // below would also pass on a sidebar that has not been built yet.
    ASSERT_TRUE(waitFor([&] { return root_->findChild<QWidget*>(QStringLiteral("side-nav-/members")); }))
        << "members.view opens Members";
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("side-nav-/entry-logs")), nullptr);
    for (const char* closed : {"side-nav-/campaigns", "side-nav-/employees", "side-nav-/analytics"}) {
        EXPECT_EQ(root_->findChild<QWidget*>(QString::fromLatin1(closed)), nullptr) << closed;
    }
}

// The stored data names another-account as its user, while the owner signs in as demo-owner. The
// default is therefore dropped, although its id is set and the selected flag is true.
TEST_F(SignInToMembers, ADefaultStoredForAnotherAccountSendsTheUserBackToThePicker)
{
    preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("other-template"));
    preferences_->setString(DefaultTemplateService::kDataKey,
                            QStringLiteral(R"({"id":"other-template","type":"generic","userId":"another-account"})"));
    preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    start();
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/template-picker")) << context_->router->location().toStdString();
    EXPECT_FALSE(preferences_->getString(DefaultTemplateService::kIdKey)) << "the other account's choice is cleared";
    // Both a removed flag and one stored as false are accepted, since value_or() turns a missing
    // value into false.
    EXPECT_FALSE(preferences_->getBool(DefaultTemplateService::kSelectedKey).value_or(false));
    context_->router->go(QStringLiteral("/members"));
    // The router may still stand at the picker just after go(), and the wait would then pass at
    // once. Running the events first gives a wrong entry into /members time to show.
    drainEvents(6);
    ASSERT_TRUE(waitForLocation("/template-picker"));
}

// Here the stored user matches the account, so the default passes the check that stops a foreign
// one, and the shell opens at /members. Only the account's loaded templates reveal that
// deleted-template is gone.
TEST_F(SignInToMembers, ADefaultWhoseTemplateIsGoneIsClearedByTheShell)
{
    preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("deleted-template"));
    preferences_->setString(DefaultTemplateService::kDataKey,
                            QStringLiteral(R"({"id":"deleted-template","type":"generic","userId":"demo-owner"})"));
    preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    start();
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/members"));
    // The order of the two waits matters: the first sees the shell let the user in, the second
    // sees it clear the default and send the user back.
    ASSERT_TRUE(waitForLocation("/template-picker")) << "the shell finds the account's templates without it";
    EXPECT_FALSE(preferences_->getString(DefaultTemplateService::kIdKey));
}

} // namespace
} // namespace merovin::test
