/*
 * Drives the root view, router and main shell through a shared fixture, and checks where the
 * router stands and which widgets exist under their object names. State that decides the first
 * page, such as the signed-in flag and the stored default template, is set before start(), because
 * the first redirect depends on it. Later changes come from router calls, clicks, key presses,
 * clock steps and signals of the objects the fixture holds. settle() gives the resulting redirects
 * and rebuilds time to finish before the widget tree is read. A rebuild can replace widgets, so
 * they are looked up again or held in a QPointer across it.
 */
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_side_nav.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/main/main_shell.h"
#include "app/main/screen_table.h"
#include "app/main/shell_scan_dispatch.h"
#include "app/providers/locations_provider.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/templates/template_picker_screen.h"
#include "shell_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <algorithm>

namespace merovin::test {
namespace {

// The object name of a sidebar entry is side-nav- followed by its route, for example
// side-nav-/members. The result is null when the entry is not in the tree, so a caller has to
// check it.
MerovinSideNavBox* tile(QWidget* root_, const QString& name)
{
    return root_->findChild<MerovinSideNavBox*>(name);
}

TEST_F(ShellFixture, SignedOutLandsOnTheSignInScreen)
{
    start();
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_NE(root_->findChild<LoginScreen*>(), nullptr);
    EXPECT_EQ(root_->mainShell(), nullptr);
}

// Being signed in is not enough for the shell: without a stored default the user stops at the
// picker, which stands outside it, so mainShell() is still null.
TEST_F(ShellFixture, SignedInWithoutDefaultTemplateGoesToThePicker)
{
    signIn_->isSignedIn = true;
    start();
    EXPECT_EQ(location(), QStringLiteral("/template-picker"));
    EXPECT_NE(root_->findChild<TemplatePickerScreen*>(), nullptr);
    EXPECT_EQ(root_->mainShell(), nullptr);
}

// A stored default and a pending onboarding are both present. Ending at /onboarding shows that the
// default does not open the shell while onboarding is due.
TEST_F(ShellFixture, OnboardingComesBeforeTheTemplate)
{
    signIn_->isSignedIn = true;
    signIn_->onboarding = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
}

TEST_F(ShellFixture, WithDefaultTemplateRootGoesToMembersAndTheSidebarSelectsIt)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(location(), QStringLiteral("/members"));
    ASSERT_NE(root_->mainShell(), nullptr);
    ASSERT_NE(root_->mainShell()->frame(), nullptr);
    // The entry is looked up in the tree, but the selection is read from the frame, which reports
    // it as a route.
    auto* members = tile(root_, QStringLiteral("side-nav-/members"));
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(root_->mainShell()->frame()->selectedRoute(), QStringLiteral("/members"));
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("members-screen")), nullptr);

    // Signing out anywhere lands on the sign-in page.
    signIn_->signIn(false);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(root_->mainShell(), nullptr);
}

// Two calls with no language change between them have to give the same pointer. The caller keeps
// it raw, so a catalogue made anew for each call could leave it pointing at a destroyed one.
TEST_F(ShellFixture, TheScanDispatchKeepsTheCatalogueAValidationHolds)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    ASSERT_NE(root_->mainShell(), nullptr);
    ShellScanDispatch* dispatch = root_->mainShell()->scanDispatch();
    ASSERT_NE(dispatch, nullptr);
    // A validation holds the first pointer while the dispatch asks again for its texts.
    const AppLocalizations* held = dispatch->catalogue();
    EXPECT_EQ(dispatch->catalogue(), held);
    // Reading a text through the first pointer after the second call shows that it still refers to
    // a usable catalogue.
    EXPECT_EQ(held->passValid(), QStringLiteral("Pass Valid"));
}

// Covers routes that cannot simply open their page: /user is redirected to /settings/account,
// while a template or terminal route given by path alone shows a placeholder.
TEST_F(ShellFixture, LegacyAndMissingDataRoutes)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    context_->router->go(QStringLiteral("/user"));
    settle();
    EXPECT_EQ(location(), QStringLiteral("/settings/account"));
    context_->router->go(QStringLiteral("/templates/t1"));
    settle();
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("template-data-missing")), nullptr);
    context_->router->go(QStringLiteral("/terminals/t1"));
    settle();
    // The placeholder's back button leads to the list the terminal belongs to and not to the page
    // visited before, which was /templates/t1.
    auto* back = root_->findChild<QWidget*>(QStringLiteral("terminal-missing-back"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/terminals"));
}

TEST_F(ShellFixture, AStaleRedirectNeverWins)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    context_->router->go(QStringLiteral("/analytics"));
    // There is no settle() between the two calls, so the second arrives while the redirect of the
    // first may still be pending. A late result for /analytics must not replace /employees.
    context_->router->go(QStringLiteral("/employees"));
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));
}

// Back works on two levels. The first press takes the inner navigator from depth 2 to 1 and leaves
// the route alone, the second goes from /employees/e1 to /employees, and the third changes
// nothing.
TEST_F(ShellFixture, AltLeftWalksBackThroughAnInnerPageFirst)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    // Replaces just the employee details with an inner navigator that starts on a plain label;
    // other screen ids still get their usual factory. It is assigned before start(), so the shell
    // is built with it.
    screens_ = [](ScreenId screen) -> RouteScreenFactory {
        if (screen != ScreenId::employeeDetails) {
            return screenFactory(screen);
        }
        return [](const RoutePageRequest&) -> QWidget* {
            return new DesktopInnerNavigator([] { return new QLabel(QStringLiteral("first")); });
        };
    };
    start();
    context_->router->go(QStringLiteral("/employees/e1"));
    settle();
    auto* inner = root_->findChild<DesktopInnerNavigator*>();
    ASSERT_NE(inner, nullptr);
    // This page exists in the navigator's own stack and not in the router's location, so a back
    // key that asked the router alone would skip it.
    inner->push(new QLabel(QStringLiteral("second")));
    EXPECT_EQ(inner->depth(), 2);

    MerovinDesktopShell* frame = root_->mainShell()->frame();
    ASSERT_NE(frame, nullptr);
    frame->setFocus();
    QTest::keyClick(frame, Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(inner->depth(), 1);
    EXPECT_EQ(location(), QStringLiteral("/employees/e1"));

    // At depth 1 the inner navigator has no page left to give up, so the same key now moves the
    // router.
    QTest::keyClick(root_->mainShell()->frame(), Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));

    // At a top-level destination there is nothing to go back to.
    QTest::keyClick(root_->mainShell()->frame(), Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/employees"));
}

// The shell shows one of three forms according to the sign-in state: loading, error, or the full
// frame with its sidebar. The fields are set directly and tell nobody, so changed() has to be
// emitted after each step for the shell to look again.
TEST_F(ShellFixture, LoadingAndErrorFramesUntilTheUserDataIsReady)
{
    signIn_->isSignedIn = true;
    signIn_->loading = true;
    storeDefaultTemplate();
    start();
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("desktop-loading-user-data")), nullptr);
    EXPECT_EQ(root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar")), nullptr);
    signIn_->loading = false;
    signIn_->error = QStringLiteral("boom");
    emit signIn_->changed();
    settle();
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("desktop-user-data-error")), nullptr);
    signIn_->error.reset();
    emit signIn_->changed();
    settle();
    EXPECT_NE(root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar")), nullptr);
    // A lower bound is enough here: the shell has to ask for the user data itself, and how often
    // it does so is left open.
    EXPECT_GE(signIn_->loads, 1);
}

TEST_F(ShellFixture, CollapseToggleNarrowsTheSidebar)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    auto* sidebar = root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->width(), 248);
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar-toggle")), Qt::LeftButton);
    settle();
    // The toggle may build a new sidebar, so the pointer from before the click is not used again.
    sidebar = root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    EXPECT_EQ(sidebar->width(), 72);
    // The logo has to be absent from the tree in the narrow form, not just hidden or cut off.
    EXPECT_EQ(root_->findChild<QWidget*>(QStringLiteral("merovin-inline-logo")), nullptr);
}

// The same signal is sent twice with different outcomes. The first time nothing shown has changed
// and even the sidebar object has to survive; the second time the name differs, and the sidebar
// alone is replaced. Rebuilding more than that would throw away the state of the open page.
TEST_F(ShellFixture, AChangeThatShowsTheSameKeepsTheFrameAndASidebarChangeOnlyTheSidebar)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    // A QPointer becomes null when its widget is destroyed, so isNull() tells a kept widget from a
    // rebuilt one. Comparing raw addresses could be misled by a new widget placed at the old
    // address.
    QPointer<MerovinDesktopShell> frame = root_->mainShell()->frame();
    ASSERT_NE(frame, nullptr);
    QWidget* page = root_->mainShell()->page();
    QPointer<QWidget> sidebar = frame->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    ASSERT_NE(sidebar, nullptr);

    emit signIn_->changed();
    settle();
    EXPECT_EQ(root_->mainShell()->frame(), frame.data());
    EXPECT_FALSE(sidebar.isNull());

    // A new name on the account tile: a new sidebar in the same frame, beside the same page.
    signIn_->document = Json::parse(R"({"name": "Ana Li Moreno"})");
    emit signIn_->changed();
    settle();
    EXPECT_EQ(root_->mainShell()->frame(), frame.data());
    EXPECT_TRUE(sidebar.isNull());
    EXPECT_EQ(root_->mainShell()->page(), page);
    EXPECT_TRUE(page->isVisible());
    // Exactly one sidebar may remain, so the old one has to be destroyed and not left hidden
    // beside the new one. Visibility and width are checked as well, because a child added to a
    // parent that is already visible does not show by itself.
    const QList<QWidget*> sidebars = root_->findChildren<QWidget*>(QStringLiteral("desktop-sidebar"));
    ASSERT_EQ(sidebars.size(), 1);
    EXPECT_TRUE(sidebars.front()->isVisible());
    EXPECT_GT(sidebars.front()->width(), 0);
    const QList<MerovinText*> texts = sidebars.front()->findChildren<MerovinText*>();
    // The name is one of several texts in the sidebar, so one match is enough, but it has to be
    // visible: a hidden label with the right text does not count.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const MerovinText* text) {
        return text->isVisible() && text->text() == QStringLiteral("Ana Li Moreno");
    }));
    EXPECT_EQ(frame->selectedRoute(), QStringLiteral("/members"));
}

// A new page at the same place (as the first page after a frame made before it) changes only the page area:
// the frame and its sidebar stay, the new page is shown inside it and the old one is gone.
TEST_F(ShellFixture, ANewPageAtTheSamePlaceKeepsTheFrameAndItsSidebar)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    MainShell* shell = root_->mainShell();
    QPointer<MerovinDesktopShell> frame = shell->frame();
    ASSERT_NE(frame, nullptr);
    QPointer<QWidget> sidebar = frame->findChild<QWidget*>(QStringLiteral("desktop-sidebar"));
    ASSERT_NE(sidebar, nullptr);
    QPointer<QWidget> before = shell->page();
    ASSERT_NE(before, nullptr);

    // The page is created without a parent. setPage() takes it over and places it under the
    // frame's page area, which the ancestor check below confirms.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("new-page"));
    shell->setPage(page);
    settle();
    EXPECT_EQ(shell->frame(), frame.data());
    EXPECT_FALSE(sidebar.isNull());
    EXPECT_TRUE(before.isNull());
    auto* area = frame->findChild<QWidget*>(QStringLiteral("desktop-page-area"));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isAncestorOf(page));
    EXPECT_TRUE(page->isVisible());
    // Equal widths show that the page was laid out in the area and did not just become its child.
    EXPECT_EQ(page->width(), area->width());
    EXPECT_EQ(frame->selectedRoute(), QStringLiteral("/members"));
}

TEST_F(ShellFixture, HoldersAreMadeInOrderAndReinitialisedInPlace)
{
    start();
    EXPECT_EQ(context_->declaredNames().size(), 13);
    EXPECT_EQ(context_->declaredNames().front(), QStringLiteral("NetworkProvider"));
    // This has to come before the holderAs() call: the holder does not exist after start() and is
    // made when it is first asked for.
    EXPECT_FALSE(context_->exists(QStringLiteral("LocationsProvider")));
    auto* locations = context_->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"));
    ASSERT_NE(locations, nullptr);
    // A sign-in change has to update the holder in place. Code that kept the pointer would
    // otherwise be left with a destroyed object or one that no longer follows the state.
    emit signIn_->changed();
    EXPECT_EQ(context_->holder(QStringLiteral("LocationsProvider")), locations);
}

TEST_F(ShellFixture, TrayRelabelsAndClosingHidesWithOneNotice)
{
    tray_.setContextMenu({{QStringLiteral("Show"), {}}, {QStringLiteral("Exit"), {}}});
    start({QStringLiteral("de"), false});
    EXPECT_EQ(tray_.menuLabels(), (QStringList{"Show", "Exit"}));
    // The labels change 2000 ms after the start: at 1999 the old ones still stand, and one more
    // millisecond brings the German ones.
    clock_.advance(1999);
    EXPECT_EQ(tray_.menuLabels(), (QStringList{"Show", "Exit"}));
    clock_.advance(1);
    EXPECT_EQ(tray_.menuLabels(), (QStringList{"Anzeigen", "Beenden"}));
    // The menu was set with empty handlers, so a callable one here shows that relabelling also
    // connected the entry. Triggering it raises the window, seen as an alwaysOnTop call.
    ASSERT_TRUE(tray_.entries.front().onTriggered);
    tray_.trigger(0);
    EXPECT_TRUE(window_.calls.contains(QStringLiteral("alwaysOnTop:on")));

    // With preventClose set, a close request hides the window and posts a notice. Once it is off,
    // the same request destroys the window.
    window_.preventClose = true;
    window_.requestClose();
    EXPECT_FALSE(window_.visible);
    ASSERT_EQ(notifications_.posted.size(), 1u);
    EXPECT_EQ(notifications_.posted.front().actions.front().argument, QStringLiteral("dont_show_again"));
    // Setting the preference directly has the effect expected of the notice's own action: the next
    // close request leaves the count of notices at one.
    preferences_->setBool(QStringLiteral("dontShowBackgroundNotification"), true);
    window_.requestClose();
    EXPECT_EQ(notifications_.posted.size(), 1u);

    window_.preventClose = false;
    window_.requestClose();
    EXPECT_TRUE(window_.destroyed);
}

TEST_F(ShellFixture, ForegroundCheckRaisesOnlyAHiddenWindowWhenAsked)
{
    start();
    window_.visible = true;
    // The call log runs on from the start, which may already have raised the window. Clearing it
    // makes the check below speak of the focus event alone.
    window_.calls.clear();
    preferences_->setBool(QStringLiteral("bringToForeground"), true);
    window_.sendEvent(QStringLiteral("focus"));
    settle();
    EXPECT_FALSE(window_.calls.contains(QStringLiteral("alwaysOnTop:on")));

    // The preference is unchanged from the visible case, so the minimized state is what makes the
    // difference.
    window_.minimized = true;
    window_.sendEvent(QStringLiteral("restore"));
    settle();
    EXPECT_TRUE(window_.calls.contains(QStringLiteral("restore")));
    EXPECT_TRUE(window_.calls.contains(QStringLiteral("alwaysOnTop:on")));
    // Staying on top is a short pulse that brings the window forward. It has to be off again after
    // 100 ms, or the window would keep covering other programs.
    clock_.advance(100);
    EXPECT_EQ(window_.calls.last(), QStringLiteral("alwaysOnTop:off"));
}

TEST_F(ShellFixture, NetworkBannerShowsWhileOfflineAndRetriesEvery10Seconds)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    EXPECT_EQ(root_->findChild<QWidget*>(QStringLiteral("network-notice")), nullptr);
    connectivity_.report({LinkKind::none});
    settle();
    auto* notice = root_->findChild<QWidget*>(QStringLiteral("network-notice"));
    ASSERT_NE(notice, nullptr);
    auto* retryIcon = notice->findChild<QWidget*>(QStringLiteral("network-retry"))->findChild<MerovinIconView*>();
    ASSERT_NE(retryIcon, nullptr);
    EXPECT_EQ(retryIcon->icon(), MerovinIcon::filled(QStringLiteral("refresh")));
    // Two icons with the same wrong name would still compare equal, so the resource file itself is
    // checked too.
    EXPECT_TRUE(QFile::exists(retryIcon->icon().resourcePath()));
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("network-retry")), Qt::LeftButton);
    settle();
    NetworkProvider* network = context_->network();
    EXPECT_TRUE(network->retryArmed());
    // Taken after the click, so a check made by the click itself is not mistaken for the timed
    // one.
    const int checks = connectivity_.checkCount;
    // Assigning the links sends no report, unlike report() above. The provider can learn of the
    // new link only by checking again, which the 10,000 ms step has to bring about.
    connectivity_.links = {LinkKind::wifi};
    clock_.advance(10'000);
    settle();
    EXPECT_GT(connectivity_.checkCount, checks);
    EXPECT_TRUE(network->isConnected());
    EXPECT_FALSE(network->retryArmed());
    EXPECT_EQ(root_->findChild<QWidget*>(QStringLiteral("network-notice")), nullptr);
}

// The language page has the back button of the other settings pages; it leads back to the settings.
TEST_F(ShellFixture, LanguagePageBacksToTheSettings)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    context_->router->go(QStringLiteral("/settings"));
    settle();
    context_->router->go(QStringLiteral("/settings/language"));
    settle();
    auto* page = root_->findChild<QWidget*>(QStringLiteral("desktop-language-screen"));
    ASSERT_NE(page, nullptr);
    // The search starts at the page and not at the root, so a back button elsewhere in the tree
    // cannot be taken for this one.
    auto* back = page->findChild<MerovinBackButton*>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    settle();
    EXPECT_EQ(location(), QStringLiteral("/settings"));
}

// The details open as the centred desktop sheet, each line of the connectivity notes on its own row.
TEST_F(ShellFixture, NetworkDetailsOpenAsADesktopSheetWithOneRowPerLine)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    connectivity_.report({LinkKind::none});
    settle();
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("network-details")), Qt::LeftButton);
    settle();
    // The sheet lies in an overlay layer on the top widget, so it is reached from top_ and not
    // through the shell.
    auto* layer = MerovinOverlayLayer::existingOf(top_);
    ASSERT_NE(layer, nullptr);
    MerovinSheetRoute* route = layer->topRoute();
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->desktop());
    auto* chrome = route->findChild<MerovinSheetChrome*>();
    ASSERT_NE(chrome, nullptr);
    EXPECT_TRUE(chrome->desktopForm());

    // The expected text comes from the catalogue of the current language, so the test holds
    // whatever the wording is, and the loop picks the widget whose whole text equals it.
    const QString notes = lookupAppLocalizations(AppL10n::locale())->networkImportanceInfo();
    MerovinText* shown = nullptr;
    for (auto* text : route->findChildren<MerovinText*>()) {
        if (text->text() == notes) {
            shown = text;
        }
    }
    ASSERT_NE(shown, nullptr);
    const QStringList lines = shown->shownLines();
    // Equality with the split text means that each line break starts a row and that no line was
    // wrapped or shortened.
    EXPECT_EQ(lines, notes.split('\n'));
    // The widget also has to be tall enough for its rows: three lines in a font 20 pixels high,
    // for instance, need at least 60. Otherwise the rows would exist but be cut off.
    EXPECT_GE(shown->height(), static_cast<int>(lines.size()) * QFontMetrics(shown->font()).height());
}

} // namespace
} // namespace merovin::test

namespace merovin::test {
namespace {

// Renders the signed-in shell at both sidebar widths to PNG files for a look.
TEST_F(ShellFixture, RendersTheSignedInShellAtBothWidths)
{
    signIn_->isSignedIn = true;
    signIn_->document = Json::parse(R"({"companyName":"Northside Climbing","name":"Ana Li"})");
    storeDefaultTemplate();
    start();
    // The pictures are not compared with anything; the test fails only if one cannot be saved.
    // mkpath() also succeeds when the folder exists, so a later run writes over the earlier files.
    const QString folder = QString::fromUtf8(MEROVIN_BIN_DIR) + QStringLiteral("/app_shell_png");
    QDir().mkpath(folder);
    EXPECT_TRUE(top_->grab().save(folder + QStringLiteral("/shell_expanded.png")));
    QTest::mouseClick(root_->findChild<QWidget*>(QStringLiteral("desktop-sidebar-toggle")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(top_->grab().save(folder + QStringLiteral("/shell_collapsed.png")));
    // The sidebar is still collapsed from the step before, so this picture shows the offline
    // notice together with the narrow form.
    connectivity_.report({LinkKind::none});
    settle();
    EXPECT_TRUE(top_->grab().save(folder + QStringLiteral("/shell_offline.png")));
}

} // namespace
} // namespace merovin::test
