/*
 * Exercises the desktop shell and its loading frame in a shown window: scroll bars, the form
 * sheets take, the account tile and updates of the sidebar. The fixture owns the window; show()
 * puts a frame into it, showShell() builds a standard shell for it, and opensDesktopSheet() opens
 * and closes a sheet there. Parts of the shell are found by object name, so renaming one breaks
 * these tests. Events are drained between a change and the checks on it, because Qt finishes
 * layout and deferred deletion through the event queue.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/design/theme/merovin_scroll_bar_metrics.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/widgets/account/account_avatar.h"
#include "tests/support/event_pump.h"

namespace merovin {
namespace {

class DesktopShellTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Deleting the window also deletes the frame parented to it, and a null window_ is
        // harmless. The drain then handles events the destruction left behind.
        delete window_;
        test::drainEvents(1);
    }

    // Call this once per test: window_ holds a single window, and TearDown deletes only that one.
    void show(QWidget* frame)
    {
        window_ = new QWidget;
        window_->resize(1100, 760);
        // The frame becomes a child before the window is shown, so it appears along with it,
        // filling the 1100 by 760 area.
        frame->setParent(window_);
        frame->setGeometry(window_->rect());
        window_->show();
        test::drainEvents(1);
    }

    MerovinDesktopShell* showShell()
    {
        MerovinDesktopShellData data;
        data.account = {QStringLiteral("Acme Gym"), QStringLiteral("owner@acme.test"), std::nullopt,
                        QStringLiteral("A")};
        data.content = new QLabel(QStringLiteral("page"));
        data.content->setObjectName(QStringLiteral("page"));
        auto* shell = new MerovinDesktopShell(std::move(data));
        show(shell);
        return shell;
    }

    // Opens a sheet from the context and answers whether it took the centred desktop form.
    bool opensDesktopSheet(QWidget* context)
    {
        openMerovinSheet(
            context, [] { return new MerovinSheetChrome(new QLabel(QStringLiteral("body"))); }, {}, [](std::any) {});
        test::drainEvents(1);
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        if (layer == nullptr || layer->topRoute() == nullptr) {
            // ASSERT macros return without a value and cannot be used in a function returning
            // bool, so the failure is recorded by hand.
            ADD_FAILURE() << "no sheet opened";
            return false;
        }
        MerovinSheetRoute* route = layer->topRoute();
        auto* chrome = route->findChild<MerovinSheetChrome*>();
        // Route and chrome must agree on the desktop form. The answer is taken before the pop, so
        // neither is read once the route has been told to close.
        const bool desktop = route->desktop() && chrome != nullptr && chrome->desktopForm();
        // Closing the sheet lets a test call this repeatedly, with the next sheet on top of no
        // earlier one.
        route->pop({});
        test::drainEvents(1);
        return desktop;
    }

    QWidget* window_ = nullptr;
};

// A page's scroll bars inside the shell are the kit's thin dark ones, as on a page shown on its own.
TEST_F(DesktopShellTest, ScrollBarsOfAPageInTheShellAreThinAndDark)
{
    MerovinDesktopShell* shell = showShell();
    auto* page = shell->findChild<QWidget*>(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    // The area is placed beside the page label, under the same parent, so it sits inside the shell
    // as page content does.
    auto* area = new QScrollArea(page->parentWidget());
    auto* tall = new QWidget;
    // Content 2000 high in an area 300 high makes the vertical bar necessary.
    tall->setMinimumSize(100, 2000);
    area->setWidget(tall);
    area->setGeometry(0, 0, 300, 300);
    area->show();
    test::drainEvents(1);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), kScrollBarMetrics.thickness);
}

// Sheets opened from anywhere in the shell (the account tile's logout, the page's own sheets, the
// network banner above the page) are centred desktop dialogs, never bottom sheets.
TEST_F(DesktopShellTest, SheetsOpenedInsideTheShellTakeTheDesktopForm)
{
    MerovinDesktopShell* shell = showShell();
    for (const char* name : {"page", "side-nav-settings", "desktop-sidebar", "desktop-page-area"}) {
        QWidget* context = shell->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(context, nullptr) << name;
        EXPECT_TRUE(opensDesktopSheet(context)) << name;
    }
    EXPECT_TRUE(opensDesktopSheet(shell));
}

// The account tile draws the account pages' avatar: the initial in the accent on a light accent disc.
TEST_F(DesktopShellTest, AccountTileShowsTheAccountAvatar)
{
    MerovinDesktopShell* shell = showShell();
    auto* tile = shell->findChild<QWidget*>(QStringLiteral("side-nav-settings"));
    ASSERT_NE(tile, nullptr);
    auto* avatar = tile->findChild<AccountAvatar*>();
    ASSERT_NE(avatar, nullptr);
    // showShell() supplies the initial "A" and no picture, so the avatar has to fall back to the
    // initial.
    EXPECT_EQ(avatar->initial(), QStringLiteral("A"));
    EXPECT_FALSE(avatar->showsPhoto());
    EXPECT_EQ(avatar->size(), QSize(32, 32));
}

// Builds a primary destination from its route: "/members" gets the label "members" and keeps the
// full route. The icon is the same for each, as no test looks at it.
DesktopNavDestination destination(const char* route)
{
    return {QString::fromLatin1(route).mid(1), MerovinIcon::outlined(QStringLiteral("people")),
            QString::fromLatin1(route), nullptr, DesktopNavGroup::primary};
}

// The tiles of the sidebar, top to bottom, as they show on screen.
QStringList shownTiles(MerovinDesktopShell* shell)
{
    std::vector<QWidget*> tiles;
    // Tiles of destinations carry their route in the name, so the slash in the pattern leaves out
    // the footer tile, "side-nav-settings".
    for (QWidget* tile : shell->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^side-nav-/")))) {
        if (tile->isVisible() && !tile->rect().isEmpty()) {
            tiles.push_back(tile);
        }
    }
    // findChildren() follows the object tree, not the screen. Mapping each tile to the shell gives
    // heights that can be compared even between tiles with different parents.
    std::sort(tiles.begin(), tiles.end(), [shell](QWidget* a, QWidget* b) {
        return a->mapTo(shell, QPoint()).y() < b->mapTo(shell, QPoint()).y();
    });
    QStringList names;
    for (QWidget* tile : tiles) {
        // The prefix "side-nav-/" is 10 characters long, so "side-nav-/doors" becomes "doors", or
        // "doors*" when it is selected.
        names << tile->objectName().mid(10) + (tile->property("merovinSelected").toBool() ? QStringLiteral("*") : "");
    }
    return names;
}

// New destinations (the doors entry once the locations answer) show in the same sidebar: its footer, the account
// tile, stays; another account builds the footer again. A tap whose navigation changes the sidebar is safe.
TEST_F(DesktopShellTest, NewDestinationsKeepTheSidebarsFooterAndAnotherAccountRenewsIt)
{
    MerovinDesktopShellData data;
    const DesktopSidebarAccount acme{QStringLiteral("Acme Gym"), std::nullopt, std::nullopt, QStringLiteral("A")};
    data.account = acme;
    data.destinations = {destination("/members"), destination("/settings")};
    data.selectedDestination = 0;
    MerovinDesktopShell* shell = nullptr;
    // The shell does not exist yet, so its pointer is captured by reference and read only when a
    // tile is tapped. The callback replaces the destinations while that tap is still being
    // handled. With the list below, "/doors" selects index 2 and another route index 1,
    // "/members".
    data.navigate = [&shell, acme](const QString& route) {
        shell->showSidebar(
            {destination("/analytics"), destination("/members"), destination("/doors"), destination("/settings")},
            route == QLatin1String("/doors") ? 2 : 1, acme);
    };
    data.content = new QLabel(QStringLiteral("page"));
    shell = new MerovinDesktopShell(std::move(data));
    show(shell);
    // "/settings" was passed as well, but it has no tile among the listed ones.
    EXPECT_EQ(shownTiles(shell), QStringList({"members*"}));
    QWidget* footer = shell->findChild<QWidget*>(QStringLiteral("side-nav-settings"));
    ASSERT_NE(footer, nullptr);

    shell->showSidebar(
        {destination("/analytics"), destination("/members"), destination("/doors"), destination("/settings")}, 1, acme);
    test::drainEvents(1);
    EXPECT_EQ(shownTiles(shell), QStringList({"analytics", "members*", "doors"}));
    // Comparing pointers shows that the footer is the same widget, not merely an equal one.
    EXPECT_EQ(shell->findChild<QWidget*>(QStringLiteral("side-nav-settings")), footer);
    EXPECT_EQ(shell->selectedRoute(), QStringLiteral("/members"));

    QWidget* doors = shell->findChild<QWidget*>(QStringLiteral("side-nav-/doors"));
    ASSERT_NE(doors, nullptr);
    QTest::mouseClick(doors, Qt::LeftButton, {}, doors->rect().center());
    test::drainEvents(1);
    EXPECT_EQ(shownTiles(shell), QStringList({"analytics", "members", "doors*"}));

    shell->showSidebar({destination("/members"), destination("/settings")}, 0,
                       {QStringLiteral("Bolt Fitness"), std::nullopt, std::nullopt, QStringLiteral("B")});
    test::drainEvents(1);
    EXPECT_EQ(shownTiles(shell), QStringList({"members*"}));
    // The footer is looked up afresh, since the pointer taken earlier may belong to a deleted
    // widget after the account has changed.
    auto* avatar = shell->findChild<QWidget*>(QStringLiteral("side-nav-settings"))->findChild<AccountAvatar*>();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->initial(), QStringLiteral("B"));
}

TEST_F(DesktopShellTest, SheetsOpenedInTheLoadingFrameTakeTheDesktopForm)
{
    auto* body = new QLabel(QStringLiteral("loading"));
    // The frame is used here without a shell around it, and its body serves as the context for the
    // sheet.
    show(new MerovinDesktopFrame(body));
    EXPECT_TRUE(opensDesktopSheet(body));
}

} // namespace
} // namespace merovin
