#include "app/design/widgets/merovin_side_nav.h"
#include "app/main/hooks/placeholder_holder.h"
#include "app/main/main_shell.h"
#include "app/main/router/route_pages.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/screens/templates/template_picker_screen.h"
#include "shell_fixture.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace merovin::test {
namespace {

MerovinSideNavBox* tile(QWidget* root, const QString& name)
{
    return root->findChild<MerovinSideNavBox*>(name);
}

TEST_F(ShellFixture, SignedOutLandsOnTheSignInPlaceholder)
{
    start();
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("login-placeholder")), nullptr);
    EXPECT_EQ(root->mainShell(), nullptr);
}

TEST_F(ShellFixture, SignedInWithoutDefaultTemplateGoesToThePicker)
{
    signIn->isSignedIn = true;
    start();
    EXPECT_EQ(location(), QStringLiteral("/template-picker"));
    EXPECT_NE(root->findChild<TemplatePickerScreen*>(), nullptr);
    EXPECT_EQ(root->mainShell(), nullptr);
}

TEST_F(ShellFixture, OnboardingComesBeforeTheTemplate)
{
    signIn->isSignedIn = true;
    signIn->onboarding = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
}

TEST_F(ShellFixture, WithDefaultTemplateRootGoesToMembersAndTheSidebarSelectsIt)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(location(), QStringLiteral("/members"));
    ASSERT_NE(root->mainShell(), nullptr);
    ASSERT_NE(root->mainShell()->frame(), nullptr);
    auto* members = tile(root, QStringLiteral("side-nav-/members"));
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(root->mainShell()->frame()->selectedRoute(), QStringLiteral("/members"));
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("route-placeholder-MembersScreen")), nullptr);

    // Signing out anywhere lands on the sign-in page.
    signIn->signIn(false);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(root->mainShell(), nullptr);
}

TEST_F(ShellFixture, LegacyAndMissingDataRoutes)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    start();
    context->router->go(QStringLiteral("/user"));
    settle();
    EXPECT_EQ(location(), QStringLiteral("/settings/account"));
    context->router->go(QStringLiteral("/templates/t1"));
    settle();
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("template-data-missing")), nullptr);
    context->router->go(QStringLiteral("/terminals/t1"));
    settle();
    auto* back = root->findChild<QWidget*>(QStringLiteral("terminal-missing-back"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/terminals"));
}

TEST_F(ShellFixture, AStaleRedirectNeverWins)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    start();
    context->router->go(QStringLiteral("/analytics"));
    context->router->go(QStringLiteral("/employees"));
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));
}

TEST_F(ShellFixture, AltLeftWalksBackThroughAnInnerPageFirst)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    registerRouteScreen(QStringLiteral("EmployeeDetailsScreen"), [](const RoutePageRequest&) -> QWidget* {
        return new DesktopInnerNavigator([] { return new QLabel(QStringLiteral("first")); });
    });
    start();
    context->router->go(QStringLiteral("/employees/e1"));
    settle();
    auto* inner = root->findChild<DesktopInnerNavigator*>();
    ASSERT_NE(inner, nullptr);
    inner->push(new QLabel(QStringLiteral("second")));
    EXPECT_EQ(inner->depth(), 2);

    MerovinDesktopShell* frame = root->mainShell()->frame();
    ASSERT_NE(frame, nullptr);
    frame->setFocus();
    QTest::keyClick(frame, Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(inner->depth(), 1);
    EXPECT_EQ(location(), QStringLiteral("/employees/e1"));

    QTest::keyClick(root->mainShell()->frame(), Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));

    // At a top-level destination there is nothing to go back to.
    QTest::keyClick(root->mainShell()->frame(), Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));
    registerRouteScreen(QStringLiteral("EmployeeDetailsScreen"), {});
}

TEST_F(ShellFixture, LoadingAndErrorFramesUntilTheUserDataIsReady)
{
    signIn->isSignedIn = true;
    signIn->loading = true;
    storeDefaultTemplate();
    start();
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("desktop-loading-user-data")), nullptr);
    EXPECT_EQ(root->findChild<QWidget*>(QStringLiteral("desktop-sidebar")), nullptr);
    signIn->loading = false;
    signIn->error = QStringLiteral("boom");
    emit signIn->changed();
    settle();
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("desktop-user-data-error")), nullptr);
    signIn->error.reset();
    emit signIn->changed();
    settle();
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("desktop-sidebar")), nullptr);
    EXPECT_GE(signIn->loads, 1);
}

TEST_F(ShellFixture, CollapseToggleNarrowsTheSidebar)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    start();
    auto* sidebar = root->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->width(), 248);
    QTest::mouseClick(root->findChild<QWidget*>(QStringLiteral("desktop-sidebar-toggle")), Qt::LeftButton);
    settle();
    sidebar = root->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    EXPECT_EQ(sidebar->width(), 72);
    EXPECT_EQ(root->findChild<QWidget*>(QStringLiteral("merovin-inline-logo")), nullptr);
}

TEST_F(ShellFixture, HoldersAreMadeInOrderAndReinitialisedInPlace)
{
    start();
    EXPECT_EQ(context->declaredNames().size(), 12);
    EXPECT_EQ(context->declaredNames().front(), QStringLiteral("NetworkProvider"));
    EXPECT_FALSE(context->exists(QStringLiteral("EmployeesProvider")));
    auto* employees = context->holderAs<PlaceholderHolder>(QStringLiteral("EmployeesProvider"));
    ASSERT_NE(employees, nullptr);
    EXPECT_EQ(employees->initializeCount(), 1);
    emit signIn->changed();
    EXPECT_EQ(context->holder(QStringLiteral("EmployeesProvider")), employees);
    EXPECT_EQ(employees->initializeCount(), 2);
}

TEST_F(ShellFixture, TrayRelabelsAndClosingHidesWithOneNotice)
{
    tray.setContextMenu({{QStringLiteral("Show"), {}}, {QStringLiteral("Exit"), {}}});
    start({QStringLiteral("de"), false});
    // Every catalogue still carries the English texts: the relabelled menu is told apart by its actions.
    EXPECT_FALSE(tray.entries.front().onTriggered);
    clock.advance(1999);
    EXPECT_FALSE(tray.entries.front().onTriggered);
    clock.advance(1);
    EXPECT_EQ(tray.menuLabels(), (QStringList{"Show", "Exit"}));
    ASSERT_TRUE(tray.entries.front().onTriggered);
    tray.trigger(0);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("alwaysOnTop:on")));

    window.preventClose = true;
    window.requestClose();
    EXPECT_FALSE(window.visible);
    ASSERT_EQ(notifications.posted.size(), 1u);
    EXPECT_EQ(notifications.posted.front().actions.front().argument, QStringLiteral("dont_show_again"));
    preferences->setBool(QStringLiteral("dontShowBackgroundNotification"), true);
    window.requestClose();
    EXPECT_EQ(notifications.posted.size(), 1u);

    window.preventClose = false;
    window.requestClose();
    EXPECT_TRUE(window.destroyed);
}

TEST_F(ShellFixture, ForegroundCheckRaisesOnlyAHiddenWindowWhenAsked)
{
    start();
    window.visible = true;
    window.calls.clear();
    preferences->setBool(QStringLiteral("bringToForeground"), true);
    window.sendEvent(QStringLiteral("focus"));
    settle();
    EXPECT_FALSE(window.calls.contains(QStringLiteral("alwaysOnTop:on")));

    window.minimized = true;
    window.sendEvent(QStringLiteral("restore"));
    settle();
    EXPECT_TRUE(window.calls.contains(QStringLiteral("restore")));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("alwaysOnTop:on")));
    clock.advance(100);
    EXPECT_EQ(window.calls.last(), QStringLiteral("alwaysOnTop:off"));
}

TEST_F(ShellFixture, NetworkBannerShowsWhileOfflineAndRetriesEvery10Seconds)
{
    signIn->isSignedIn = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(root->findChild<QWidget*>(QStringLiteral("network-notice")), nullptr);
    connectivity.report({LinkKind::none});
    settle();
    auto* notice = root->findChild<QWidget*>(QStringLiteral("network-notice"));
    ASSERT_NE(notice, nullptr);
    QTest::mouseClick(root->findChild<QWidget*>(QStringLiteral("network-retry")), Qt::LeftButton);
    settle();
    NetworkProvider* network = context->network();
    EXPECT_TRUE(network->retryArmed());
    const int checks = connectivity.checkCount;
    connectivity.links = {LinkKind::wifi};
    clock.advance(10'000);
    settle();
    EXPECT_GT(connectivity.checkCount, checks);
    EXPECT_TRUE(network->isConnected());
    EXPECT_FALSE(network->retryArmed());
    EXPECT_EQ(root->findChild<QWidget*>(QStringLiteral("network-notice")), nullptr);
}

} // namespace
} // namespace merovin::test

namespace merovin::test {
namespace {

// Renders the signed-in shell at both sidebar widths to PNG files for a look.
TEST_F(ShellFixture, RendersTheSignedInShellAtBothWidths)
{
    signIn->isSignedIn = true;
    signIn->document = Json::parse(R"({"companyName":"Northside Climbing","name":"Ana Li"})");
    storeDefaultTemplate();
    start();
    const QString folder = QString::fromUtf8(MEROVIN_BIN_DIR) + QStringLiteral("/app_shell_png");
    QDir().mkpath(folder);
    EXPECT_TRUE(top->grab().save(folder + QStringLiteral("/shell_expanded.png")));
    QTest::mouseClick(root->findChild<QWidget*>(QStringLiteral("desktop-sidebar-toggle")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(top->grab().save(folder + QStringLiteral("/shell_collapsed.png")));
    connectivity.report({LinkKind::none});
    settle();
    EXPECT_TRUE(top->grab().save(folder + QStringLiteral("/shell_offline.png")));
}

} // namespace
} // namespace merovin::test
