/*
 * Checks that markFirstPaint() logs one line, such as "/login painted", once a widget has been
 * painted, and none while its log category is off. TimingLines swaps in a Qt message handler for
 * its lifetime and gathers the category's messages in a static list, which the tests read after
 * making a window paint. It is created before the mark is set, because its constructor empties the
 * list and sets the category's filter.
 */
#include "app/log/log_categories.h"
#include "app/widgets/first_paint_mark.h"
#include "tests/support/event_pump.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace merovin {
namespace {

// The timing category's lines while it lives, with the category on or off.
class TimingLines {
public:
    explicit TimingLines(bool enabled)
    {
        lines().clear();
        QLoggingCategory::setFilterRules(enabled ? QStringLiteral("merovin.startup.timing.info=true")
                                                 : QStringLiteral("merovin.startup.timing.info=false"));
        previous_ = qInstallMessageHandler(&TimingLines::handle);
    }
    ~TimingLines()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }

    // Static because Qt takes a plain function as its handler, which cannot carry an object.
    // Instances therefore share one list, and two should not live at once.
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    // Messages of other categories are dropped while this is installed; they are not passed on to
    // previous_.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (qstrcmp(context.category, lcStartupTiming().categoryName()) == 0) {
            lines().append(message);
        }
    }

    QtMessageHandler previous_ = nullptr;
};

TEST(FirstPaintMark, SaysOnceAfterTheFirstPaintAndOnlyWhileItsCategoryIsOn)
{
    struct Case {
        bool enabled;
        QStringList expected;
    };
    const Case cases[] = {{true, {QStringLiteral("/login painted")}}, {false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled ? "on" : "off");
        TimingLines log(c.enabled);
        QWidget widget;
        widget.resize(200, 100);
        markFirstPaint(&widget, QStringLiteral("/login"));
        test::drainEvents(1);
        EXPECT_TRUE(TimingLines::lines().isEmpty()) << "nothing before the widget is painted";

        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.repaint();
        // The result is discarded because the off case expects no line and looks with a timeout of
        // 0. The comparison at the end of the loop decides both cases.
        static_cast<void>(QTest::qWaitFor([] { return !TimingLines::lines().isEmpty(); }, c.enabled ? 5000 : 0));
        // A second paint after the line was seen: a mark that stayed armed would add another.
        widget.repaint();
        test::drainEvents(1);
        EXPECT_EQ(TimingLines::lines(), c.expected);
    }
}

// A widget under a child that paints all of itself is never painted itself: the child's paint marks it.
TEST(FirstPaintMark, SaysItWhenAnOpaqueChildCoveringTheWidgetIsPainted)
{
    TimingLines log(true);
    QWidget widget;
    widget.resize(200, 100);
    auto* cover = new QWidget(&widget);
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setGeometry(widget.rect());
    markFirstPaint(&widget, QStringLiteral("/members"));
    widget.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !TimingLines::lines().isEmpty(); }, 5000));
    EXPECT_EQ(TimingLines::lines(), QStringList{QStringLiteral("/members painted")});
}

// The line marks the flushed paint: work queued before it, and still waiting, comes after the line.
TEST(FirstPaintMark, SaysItAheadOfWorkQueuedBeforeThePaint)
{
    TimingLines log(true);
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    test::drainEvents(1);
    // Set after the window's opening paints are through, so that the repaint() below is the paint
    // it reports.
    markFirstPaint(&widget, QStringLiteral("/login"));

    // What the timing lines held when the queued work ran.
    std::optional<QStringList> seenByWork;
    // Posted ahead of repaint(), which paints before it returns, while this runs later from the
    // event loop. The optional tells "not run yet" from "ran and saw no line".
    QMetaObject::invokeMethod(
        &widget, [&seenByWork] { seenByWork = TimingLines::lines(); }, Qt::QueuedConnection);
    widget.repaint();
    ASSERT_TRUE(QTest::qWaitFor([&seenByWork] { return seenByWork.has_value(); }));
    EXPECT_EQ(*seenByWork, QStringList{QStringLiteral("/login painted")});
}

} // namespace
} // namespace merovin
