/*
 * Checks how the table lays out, reacts to taps and builds its rows, using a small fixed table and
 * a large one fed by a builder. Tests set the table's geometry themselves and drain events before
 * measuring, because the layout follows the size. The widths tried lie right at the minimum, where
 * sideways scrolling starts.
 */
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_table.h"
#include "kit_fixture.h"

using namespace merovin;

using TableTest = KitWindow;

namespace {

// Gives the tap handler to the middle row alone; without an argument no row can be tapped. The
// tests rely on the minimum width of 640 and on the names row-0 to row-2.
MerovinTableOptions threeRows(std::function<void()> tap = {})
{
    MerovinTableOptions options;
    options.columns = {{"Name", 2, {}, Qt::AlignLeading}, {"Status", 1, 120, Qt::AlignTrailing}};
    QList<MerovinTableRow> rows;
    for (int i = 0; i < 3; ++i) {
        rows.append({QString("row-%1").arg(i),
                     {MerovinTable::textCell("Member"), MerovinTable::textCell("Active")},
                     i == 1 ? tap : std::function<void()>(),
                     {}});
    }
    options.rows = rows;
    options.minWidth = 640;
    options.framed = true;
    return options;
}

} // namespace

TEST_F(TableTest, ScrollsSidewaysOnlyBelowItsMinimumWidth)
{
    auto* table = new MerovinTable(threeRows(), content_);
    table->setGeometry(0, 0, 640, 300);
    table->show();
    merovin::test::drainEvents();
    EXPECT_EQ(table->findChild<QScrollArea*>("merovin-table-hscroll"), nullptr);

    // One pixel under the minimum is enough: the body keeps its 640 and the scroll area appears
    // around it.
    table->resize(639, 300);
    merovin::test::drainEvents();
    auto* scroll = table->findChild<QScrollArea*>("merovin-table-hscroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(table->body()->width(), 640);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    // The body starts at the table's left edge and moves by exactly the scroll value, so scrolled
    // by 1 it sits at x = -1.
    EXPECT_EQ(table->body()->mapTo(table, QPoint(0, 0)).x(), -scroll->horizontalScrollBar()->value());

    // With room again the scroll area is removed, not just left idle, and the body takes the full
    // 800.
    table->resize(800, 300);
    merovin::test::drainEvents();
    EXPECT_EQ(table->findChild<QScrollArea*>("merovin-table-hscroll"), nullptr);
    EXPECT_EQ(table->body()->width(), 800);
}

TEST_F(TableTest, OneTappableRowReservesTheChevronForAllAndTaps)
{
    int taps = 0;
    auto* table = new MerovinTable(threeRows([&] { ++taps; }), content_);
    table->setGeometry(0, 0, 700, 300);
    table->show();
    merovin::test::drainEvents();
    // One row with a handler turns the chevron on for the whole table, so the columns of all rows
    // stay in line.
    EXPECT_TRUE(table->chevron());
    auto* row = table->findChild<MerovinTapTarget*>("row-1");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // A row without a handler is a tap target too, but clicking it changes nothing.
    QTest::mouseClick(table->findChild<MerovinTapTarget*>("row-0"), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Every row but the first has a line above it.
    EXPECT_EQ(row->grab().toImage().pixelColor(5, 0), palette::color(palette::kLine));
    EXPECT_NE(table->findChild<QWidget*>("row-0")->grab().toImage().pixelColor(5, 0), palette::color(palette::kLine));
}

TEST_F(TableTest, BuilderModeBuildsRowsLazilyAndShowsTheEmptyState)
{
    MerovinTableOptions options;
    options.columns = {{"Name", 1, {}, Qt::AlignLeading}};
    // Far more rows than fit into 400 pixels, so a count between 1 and 99 shows that rows are
    // built only as needed.
    options.rowCount = 1000;
    options.rowBuilder = [](int i) {
        return MerovinTableRow{QString("r%1").arg(i), {MerovinTable::textCell(QString::number(i))}, {}, {}};
    };
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 600, 400);
    table->show();
    merovin::test::drainEvents();
    EXPECT_FALSE(table->chevron());
    EXPECT_GT(table->builtRowCount(), 0);
    EXPECT_LT(table->builtRowCount(), 100);

    MerovinTableOptions empty;
    empty.columns = {{"Name", 1, {}, Qt::AlignLeading}};
    // The builder is set but no row count, so there is nothing to build and the empty state takes
    // over. It is already in the table after construction, before any show or event.
    empty.rowBuilder = options.rowBuilder;
    empty.emptyState = new MerovinEmptyState(MerovinIcon::outlined("inbox"), "No members");
    empty.emptyState->setObjectName("empty");
    auto* emptyTable = new MerovinTable(empty, content_);
    EXPECT_NE(emptyTable->findChild<QWidget*>("empty"), nullptr);
}
