#include "app/main/screen_table.h"
#include "app/models/terminal.h"
#include "app/navigation/router/route_table.h"
#include "shell_fixture.h"

#include <memory>
#include <set>
#include <string>

namespace merovin::test {
namespace {

// A location of the row's pattern with its parameters filled in.
QString locationOf(const RouteEntry& row)
{
    QStringList parts = row.pattern.split(QLatin1Char('/'));
    for (QString& part : parts) {
        if (part.startsWith(QLatin1Char(':'))) {
            part = part.mid(1) + QStringLiteral("-1");
        }
    }
    return parts.join(QLatin1Char('/'));
}

// What a details page needs to get past its "data is missing" page.
NavigationExtra extraFor(ScreenId screen)
{
    if (screen == ScreenId::templateDetails) {
        return QVariantMap{{QStringLiteral("template"), QVariantMap{{QStringLiteral("id"), QStringLiteral("t1")}}},
                           {QStringLiteral("passTemplate"), QVariantMap()}};
    }
    if (screen == ScreenId::terminalDetail) {
        Terminal terminal;
        terminal.id = QStringLiteral("d1");
        return QVariantMap{{QStringLiteral("terminal"), QVariant::fromValue(terminal)}};
    }
    return std::nullopt;
}

TEST_F(ShellFixture, EveryRoutedScreenShowsItsOwnPageOrItsNamedStandIn)
{
    signIn_->isSignedIn = true;
    storeDefaultTemplate();
    start();
    ASSERT_NE(root_->mainShell(), nullptr);
    std::set<ScreenId> screens;
    for (const RouteEntry& row : desktopRouteTable()) {
        if (row.redirectTo) {
            // A forwarding row names the screen of the location it forwards to.
            const auto target = matchRoute(*row.redirectTo);
            ASSERT_TRUE(target) << row.pattern.toStdString();
            EXPECT_EQ(target->entry->screen, row.screen) << row.pattern.toStdString();
            continue;
        }
        const QString name = screenName(row.screen);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(screens.insert(row.screen).second);
        const QString location = locationOf(row);
        const auto match = matchRoute(location);
        ASSERT_TRUE(match);
        ASSERT_EQ(match->entry, &row);
        MainShell* shell = row.host == RouteHost::shell ? root_->mainShell() : nullptr;
        const std::unique_ptr<QWidget> page(
            buildRoutePage({*match, location, extraFor(row.screen), context_, shell}, screenFactory));
        ASSERT_NE(page, nullptr);
        if (screenFactory(row.screen)) {
            // A screen of the program: its factory builds the page of the class the route names.
            EXPECT_EQ(std::string(page->metaObject()->className()), "merovin::" + name.toStdString());
            EXPECT_FALSE(page->property("screenName").isValid());
        } else {
            EXPECT_EQ(page->objectName(), QStringLiteral("route-placeholder-") + name);
            EXPECT_EQ(page->property("screenName").toString(), name);
        }
    }
}

} // namespace
} // namespace merovin::test
