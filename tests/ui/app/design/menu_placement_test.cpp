/*
 * Checks that a menu stays within its window, first through the position calculation on plain
 * rectangles and then with a real menu opened from a button at the window's edge.
 */
#include "app/design/theme/merovin_menu_style.h"
#include "app/design/widgets/merovin_menu_placement.h"
#include "tests/support/event_pump.h"

#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace merovin;

TEST(MenuPlacementTest, AMenuMovesOnlyAsFarAsItsWindowNeeds)
{
    // The window ends at x = 100 + 1180 = 1280 and y = 50 + 820 = 870, so a 200 by 150 menu can
    // start no further than (1080, 720).
    const QRect window(100, 50, 1180, 820);
    const QSize menu(200, 150);
    struct Case {
        QPoint wanted;
        QPoint placed;
        const char* what;
    };
    const std::vector<Case> cases{
        {{500, 300}, {500, 300}, "room on every side"},
        {{1230, 300}, {1080, 300}, "past the right edge: ends at it"},
        {{1270, 780}, {1080, 720}, "past the right and bottom edges"},
        {{60, 20}, {100, 50}, "before the start and top edges"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(merovinMenuTopLeft(window, c.wanted, menu), c.placed) << c.what;
    }
    // Ending at the right edge would put the menu at 150 - 200 = -50; the start edge wins and
    // gives 0.
    EXPECT_EQ(merovinMenuTopLeft(QRect(0, 0, 150, 820), {40, 10}, menu), QPoint(0, 10))
        << "wider than the window: its start edge shows";
}

// A row's menu opened from a button at the window's end stays inside the window.
TEST(MenuPlacementTest, AMenuOpenedAtTheWindowsEndStaysInsideIt)
{
    QWidget window;
    window.resize(1180, 820);
    auto* button = new QPushButton(QStringLiteral("more"), &window);
    button->setGeometry(1180 - 40, 100, 40, 40);
    window.show();
    merovin::test::drainEvents(2);
    auto* menu = new QMenu(button);
    applyMerovinMenuStyle(menu);
    menu->addAction(QStringLiteral("Resend the pass by e-mail"));
    menu->addAction(QStringLiteral("Unfreeze"));
    // The button starts at x = 1140, so a menu wider than 40 pixels has to move left to fit.
    popupMerovinMenu(menu, button, QPoint(0, button->height()));
    merovin::test::drainEvents(2);
    // A popup's geometry is in screen coordinates, so the window's rectangle is mapped to them
    // before comparing.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(menu->geometry()))
        << "menu at " << menu->geometry().x() << "," << menu->geometry().y() << " width " << menu->width();
    EXPECT_EQ(menu->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y()) << "still under the button";
    menu->close();
}
