/*
 * Checks the window sizing rule directly, then through a fake display query whose answer or
 * failure decides both the size and what is logged.
 */
#include "app/main/window_size_rule.h"
#include "platform/os/fakes/fake_display_query.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(WindowSize, FortyLessThanTheDisplayWithinItsBounds)
{
    // 40 comes off each dimension first, then the width is held to 800-1180 and the height to
    // 600-820. So 1366x728 leaves 1326x688, and only the width is cut, to 1180.
    struct Case {
        QSizeF visible;
        QSizeF expected;
    } cases[] = {
        {{1920, 1040}, {1180, 820}}, {{1024, 728}, {984, 688}},  {{800, 600}, {800, 600}},
        {{1366, 728}, {1180, 688}},  {{1200, 860}, {1160, 820}}, {{640, 480}, {800, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowSizeForDisplay(c.visible), c.expected) << c.visible.width() << "x" << c.visible.height();
    }
}

TEST(WindowSize, UsesTheVisibleAreaElseTheFullSize)
{
    QStringList log;
    auto append = [&](const QString& line) { log.append(line); };
    EXPECT_EQ(windowSizeFromQuery(FakeDisplayQuery({{1920, 1080}, QSizeF(1024, 728)}), append), QSizeF(984, 688));
    // With no visible area the full 1024x768 is used, less 40 each way.
    EXPECT_EQ(windowSizeFromQuery(FakeDisplayQuery({{1024, 768}, std::nullopt}), append), QSizeF(984, 728));
    EXPECT_TRUE(log.isEmpty());
}

TEST(WindowSize, AFailedQueryGivesThePreferredSize)
{
    QStringList log;
    const QSizeF size =
        windowSizeFromQuery(FakeDisplayQuery::failing("no display"), [&](const QString& line) { log.append(line); });
    EXPECT_EQ(size, QSizeF(1180, 820));
    EXPECT_EQ(log, QStringList{QStringLiteral("Could not query primary display, using preferred size: no display")});
}

} // namespace
} // namespace merovin
