/*
 * Checks the table widget in its two modes: a fixed list of rows, and a row count with a callback
 * that fills rows on demand, used here with up to 100000 rows. In the second mode a small set of
 * row views is reused while scrolling, so the tests verify that text, tap handler, name and
 * chevron belong to the row now shown. Other tests cover focus, sideways scrolling, the empty
 * state and header wrapping. Events are drained after a change of size or scroll position, before
 * the views are inspected.
 */
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_table_list.h"
#include "app/design/widgets/merovin_text.h"
#include "kit_fixture.h"

using namespace merovin;

using TableTest = KitWindow;

namespace {

// Only row 1 receives the tap handler; with the default argument that one is empty too, so no row
// is tappable. The keys "row-0" to "row-2" become the object names used for lookups.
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

// A builder table of `count` members; every other row is tappable and records its index.
struct MemberTable {
    // Counts calls of the builder, not views: one view reused for ten rows adds ten.
    int builds = 0;
    QList<int> taps;
    MerovinTableOptions options(int count)
    {
        MerovinTableOptions o;
        o.columns = {{"Name", 2, {}, Qt::AlignLeading}, {"No.", 1, 120, Qt::AlignTrailing}};
        o.rowCount = count;
        o.tappableRows = true;
        // The builder keeps a pointer to this struct, so the struct must live as long as the table
        // may still ask for rows.
        o.rowBuilder = [this](int i) {
            ++builds;
            return MerovinTableRow{QString("m%1").arg(i),
                                   {MerovinTable::textCell(QString("Member %1").arg(i)),
                                    MerovinTable::textCell(QString::number(i), std::nullopt, true)},
                                   i % 2 == 0 ? std::function<void()>([this, i] { taps << i; }) : nullptr,
                                   {}};
        };
        // A new footer for each call, so two tables never share one widget.
        o.loadMore = new MerovinLoadMore([] {}, false);
        return o;
    }
};

QString firstCellText(QWidget* row)
{
    // A null row or a row without text gives an empty string, so a missing view fails the
    // comparison instead of crashing the test.
    auto* text = row ? row->findChild<MerovinText*>() : nullptr;
    return text ? text->text() : QString();
}

// The rows whose views lie inside the list's viewport, top to bottom.
QList<int> rowsInView(MerovinTable* table)
{
    QList<int> shown;
    QWidget* viewport = table->list()->viewport();
    for (int i = 0; i < table->list()->rowCount(); ++i) {
        QWidget* view = table->rowView(i);
        if (view && view->isVisible() && view->geometry().intersects(viewport->rect())) {
            shown << i;
        }
    }
    return shown;
}

} // namespace

TEST_F(TableTest, HundredThousandRowsOpenAndScrollWithRecycledViews)
{
    MemberTable members;
    auto* table = new MerovinTable(members.options(100000), content_);
    table->setGeometry(0, 0, 700, 600);
    table->show();
    merovin::test::drainEvents();
    MerovinTableList* list = table->list();
    ASSERT_NE(list, nullptr);
    // Opening must build about a screenful, far from one call per row.
    EXPECT_LT(members.builds, 40);
    EXPECT_EQ(rowsInView(table).first(), 0);
    EXPECT_EQ(firstCellText(table->rowView(0)), "Member 0");
    const int views = table->builtRowCount();
    EXPECT_LT(views, 20);

    // Page by page through the first rows, then a jump to the end: no new views, each rebound to its row.
    QScrollBar* bar = list->verticalScrollBar();
    for (int page = 0; page < 30; ++page) {
        // No draining between the steps, so the pages follow each other as they would in a fast
        // scroll.
        bar->setValue(bar->value() + bar->pageStep());
    }
    bar->setValue(bar->maximum());
    merovin::test::drainEvents();
    // One extra view is allowed, since a scroll position between rows can cut a row at both the
    // top and the bottom edge.
    EXPECT_LE(table->builtRowCount(), views + 1);
    // Allows 40 calls for opening and 15 for each of the 31 moves, thirty pages and one jump: 40 +
    // 465 = 505. Building the rows skipped by the jump would go far beyond that.
    EXPECT_LT(members.builds, 40 + 31 * 15);
    const QList<int> shown = rowsInView(table);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 99999);
    for (int i : shown) {
        QWidget* view = table->rowView(i);
        EXPECT_EQ(view->objectName(), QString("m%1").arg(i));
        EXPECT_EQ(firstCellText(view), QString("Member %1").arg(i));
        // A view last used for an even row must lose its tap handler when it now shows an odd one,
        // and the other way round.
        EXPECT_EQ(static_cast<MerovinTableRowView*>(view)->isActive(), i % 2 == 0) << i;
        auto* chevron = view->findChild<MerovinIconView*>();
        // A missing icon and a hidden one both count as no chevron, so a recycled view may keep
        // its icon and just hide it.
        EXPECT_EQ(chevron && chevron->isVisible(), i % 2 == 0) << i;
    }
    // The load-more footer follows the last row.
    EXPECT_TRUE(list->viewport()->rect().contains(table->findChild<MerovinLoadMore*>()->geometry().center()));

    const int target = shown.last() - 1; // 99998, tappable
    QTest::mouseClick(table->rowView(target), Qt::LeftButton);
    QTest::mouseClick(table->rowView(target + 1), Qt::LeftButton); // not tappable
    // Exactly one entry: row 99999 adds none, and a handler left over from an earlier row would
    // have recorded another index.
    EXPECT_EQ(members.taps, QList<int>{target});
}

TEST_F(TableTest, RecycledViewsRebindTheirOwnCellsToTheNewRow)
{
    // The name cell is rebound in place (muted on every third row), the number cell is replaced on each bind.
    MerovinTableOptions options;
    options.columns = {{"Name", 2, {}, Qt::AlignLeading}, {"No.", 1, 120, Qt::AlignTrailing}};
    options.rowCount = 100000;
    options.tappableRows = true;
    QList<int> taps;
    // Unlike a builder, the binder gets the row's previous content and may reuse its cells. It
    // captures taps by reference, so that list has to outlive the binding.
    options.rowBinder = [&taps](int i, MerovinTableRow& row) {
        row.key = QString("m%1").arg(i);
        // Odd rows leave onTap alone. The isActive() checks below therefore demand that a handler
        // from the view's earlier row is not carried over.
        if (i % 2 == 0) {
            row.onTap = [&taps, i] { taps << i; };
        }
        // For a view without cells value(0) gives a null pointer rather than failing. The new list
        // is complete before it is assigned, so the old name cell can still be read here.
        row.cells = {
            MerovinTable::textCell(row.cells.value(0), QString("Member %1").arg(i), std::nullopt, false, i % 3 == 0),
            MerovinTable::textCell(QString::number(i), std::nullopt, true)};
    };
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 700, 600);
    table->show();
    merovin::test::drainEvents();

    // The name pointer is only compared, as that cell must survive. The number is a QPointer
    // because its cell is expected to be destroyed.
    struct Shown {
        int row;
        QWidget* name;
        QPointer<QWidget> number;
    };
    QHash<MerovinTableRowView*, Shown> before;
    for (int i : rowsInView(table)) {
        auto* view = static_cast<MerovinTableRowView*>(table->rowView(i));
        before.insert(view, {i, view->cells().value(0), view->cells().value(1)});
    }
    QScrollBar* bar = table->list()->verticalScrollBar();
    // Three pages, so that no reused view is still showing the row it had before.
    bar->setValue(bar->value() + 3 * bar->pageStep());
    merovin::test::drainEvents();

    QList<int> recycled;
    for (int i : rowsInView(table)) {
        auto* view = static_cast<MerovinTableRowView*>(table->rowView(i));
        if (!before.contains(view)) {
            continue; // a row more in view than before
        }
        const Shown& old = before[view];
        // Without a changed row the comparisons below would pass with no rebinding at all.
        ASSERT_NE(old.row, i);
        recycled << i;
        auto* name = qobject_cast<MerovinText*>(view->cells().value(0));
        EXPECT_EQ(name, old.name) << i;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString("Member %1").arg(i));
        // Rebound to the look a new cell of the row has, whichever look it had.
        std::unique_ptr<QWidget> fresh(MerovinTable::textCell("", std::nullopt, false, i % 3 == 0));
        // Checked against a new cell because the muted look must go both ways: a view moved from
        // row 0 to row 10 has to lose it, since 10 % 3 is 1.
        EXPECT_EQ(name->color(), static_cast<MerovinText*>(fresh.get())->color()) << i;
        EXPECT_EQ(name->font(), fresh->font()) << i;
        // Replaced cells must be deleted, or each scroll would leave more of them behind.
        EXPECT_TRUE(old.number.isNull()) << i;
        EXPECT_EQ(qobject_cast<MerovinText*>(view->cells().value(1))->text(), QString::number(i));
        EXPECT_EQ(view->objectName(), QString("m%1").arg(i));
        EXPECT_EQ(view->isActive(), i % 2 == 0) << i;
    }
    // Guards against a loop that skipped every view and so checked nothing.
    ASSERT_FALSE(recycled.isEmpty());
    // Picks an odd row followed by an even one: a first row of 7 stays 7, while 8 becomes 9.
    // Clicking 7 and then 8 must record 8 only.
    const int odd = recycled.first() % 2 ? recycled.first() : recycled.first() + 1;
    QTest::mouseClick(table->rowView(odd), Qt::LeftButton);
    QTest::mouseClick(table->rowView(odd + 1), Qt::LeftButton);
    EXPECT_EQ(taps, QList<int>{odd + 1});
}

TEST_F(TableTest, TabWalksBuilderRowsInOrderScrollingEachIntoView)
{
    MemberTable members;
    MerovinTableOptions options = members.options(40);
    // Copied before options.rowBuilder is replaced; a lambda calling the member by reference would
    // call itself without end.
    const auto build = options.rowBuilder;
    options.rowBuilder = [build](int i) {
        MerovinTableRow row = build(i);
        row.onTap = [] {}; // all rows take focus
        return row;
    };
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 700, 300);
    table->show();
    merovin::test::drainEvents();
    table->rowView(0)->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // rowView(i) is asked for after the key press, because a row further down may get its view
        // only when the focus moves to it.
        ASSERT_EQ(QApplication::focusWidget(), table->rowView(i)) << i;
        // The whole row must be inside the viewport, not just a part of it.
        EXPECT_TRUE(table->list()->viewport()->rect().contains(table->rowView(i)->geometry())) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // After the last row Tab leaves the list for the footer's button instead of returning to the
    // first row.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(table->findChild<MerovinLoadMore*>()->button()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), table->rowView(39));

    // A focused row scrolled out of view keeps its view, and Shift+Tab goes on from it.
    table->list()->verticalScrollBar()->setValue(0);
    merovin::test::drainEvents();
    // The view holding the focus must not be recycled for a row at the top, or the focus would
    // jump to a different member.
    EXPECT_EQ(QApplication::focusWidget(), table->rowView(39));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Shift+Tab goes to the neighbour of row 39, not to one of the rows now in view.
    EXPECT_EQ(QApplication::focusWidget(), table->rowView(38));
}

TEST_F(TableTest, BuilderRowsScrollSidewaysBelowTheMinimumWidth)
{
    MemberTable members;
    MerovinTableOptions options = members.options(100000);
    options.minWidth = 640;
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 500, 400);
    table->show();
    merovin::test::drainEvents();
    ASSERT_NE(table->sidewaysScroll(), nullptr);
    // The list keeps the minimum width of 640 inside a table of 500, and the outer area scrolls
    // sideways.
    EXPECT_EQ(table->list()->width(), 640);
    // Rows must still scroll up and down through the list's own bar while it sits in the sideways
    // area.
    table->list()->verticalScrollBar()->setValue(table->list()->verticalScrollBar()->maximum());
    merovin::test::drainEvents();
    EXPECT_EQ(rowsInView(table).last(), 99999);
    EXPECT_EQ(table->rowView(99999)->width(), table->list()->viewport()->width());
}

TEST_F(TableTest, OwnsItsEmptyStateShownOrNot)
{
    struct Case {
        const char* name;
        bool builder;
        int rows;
        bool shown;
    };
    // Both modes with and without rows: the empty state is shown exactly where there are none.
    for (const Case& c : {Case{"static with rows", false, 3, false}, Case{"static without rows", false, 0, true},
                          Case{"builder with rows", true, 3, false}, Case{"builder without rows", true, 0, true}}) {
        // The temporary MemberTable ends with this statement while its builder still points to it,
        // so the builder is replaced below before a table can call it.
        MerovinTableOptions options = c.builder ? MemberTable().options(c.rows) : threeRows();
        if (c.builder) {
            options.rowBuilder = [](int i) {
                return MerovinTableRow{{}, {MerovinTable::textCell(QString::number(i))}, {}, {}};
            };
        } else if (c.rows == 0) {
            // An empty list is assigned rather than leaving the rows unset, which keeps this case
            // in the fixed-list mode.
            options.rows = QList<MerovinTableRow>();
        }
        QPointer<QWidget> empty = new MerovinEmptyState(MerovinIcon::outlined("inbox"), "No members");
        options.emptyState = empty;
        auto* table = new MerovinTable(options, content_);
        table->setGeometry(0, 0, 700, 400);
        table->show();
        merovin::test::drainEvents();
        // The table must hold on to the widget even when it has rows and never shows it.
        ASSERT_TRUE(empty) << c.name;
        EXPECT_EQ(empty->isVisible(), c.shown) << c.name;
        delete table;
        // Deleting the table deletes the empty state in all four cases; a widget without an owner
        // would leak when it was never shown.
        EXPECT_TRUE(empty.isNull()) << c.name;
    }
}

TEST_F(TableTest, ScrollsSidewaysOnlyBelowItsMinimumWidth)
{
    auto* table = new MerovinTable(threeRows(), content_);
    // Exactly the minimum width counts as enough: 640 needs no scroll area, and 639 below is the
    // first width that does.
    table->setGeometry(0, 0, 640, 300);
    table->show();
    merovin::test::drainEvents();
    EXPECT_EQ(table->findChild<QScrollArea*>("merovin-table-hscroll"), nullptr);

    table->resize(639, 300);
    merovin::test::drainEvents();
    auto* scroll = table->findChild<QScrollArea*>("merovin-table-hscroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(table->body()->width(), 640);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    // Scrolling moves the body left by the bar's value, so its x position in the table is the
    // negative of it.
    EXPECT_EQ(table->body()->mapTo(table, QPoint(0, 0)).x(), -scroll->horizontalScrollBar()->value());

    table->resize(800, 300);
    merovin::test::drainEvents();
    // Growing past the minimum removes the scroll area altogether, and the body then fills all 800
    // pixels.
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
    // A single tappable row makes the whole table reserve the space, so that the columns line up
    // in the other rows.
    EXPECT_TRUE(table->chevron());
    auto* row = table->findChild<MerovinTapTarget*>("row-1");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Row 0 has no handler, so the click must neither count nor reach the handler of its
    // neighbour.
    QTest::mouseClick(table->findChild<MerovinTapTarget*>("row-0"), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Every row but the first has a line above it.
    EXPECT_EQ(row->grab().toImage().pixelColor(5, 0), palette::color(palette::kLine));
    // Pixel (5, 0) is on the row's top edge, where the line would be. The first row must show
    // something else there.
    EXPECT_NE(table->findChild<QWidget*>("row-0")->grab().toImage().pixelColor(5, 0), palette::color(palette::kLine));
}

TEST_F(TableTest, BuilderModeBuildsRowsLazilyAndShowsTheEmptyState)
{
    MerovinTableOptions options;
    options.columns = {{"Name", 1, {}, Qt::AlignLeading}};
    options.rowCount = 1000;
    options.rowBuilder = [](int i) {
        return MerovinTableRow{QString("r%1").arg(i), {MerovinTable::textCell(QString::number(i))}, {}, {}};
    };
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 600, 400);
    table->show();
    merovin::test::drainEvents();
    // No row has a handler and tappableRows is not set, so no space is reserved.
    EXPECT_FALSE(table->chevron());
    EXPECT_GT(table->builtRowCount(), 0);
    EXPECT_LT(table->builtRowCount(), 100);

    MerovinTableOptions empty;
    empty.columns = {{"Name", 1, {}, Qt::AlignLeading}};
    // The row count stays unset here, and a builder without a count must behave as a table with no
    // rows.
    empty.rowBuilder = options.rowBuilder;
    empty.emptyState = new MerovinEmptyState(MerovinIcon::outlined("inbox"), "No members");
    empty.emptyState->setObjectName("empty");
    auto* emptyTable = new MerovinTable(empty, content_);
    // Checked without showing the table or draining events: the empty state has to be its child as
    // soon as the constructor returns.
    EXPECT_NE(emptyTable->findChild<QWidget*>("empty"), nullptr);
}

// A header title wider than its column takes a second line, broken at a soft hyphen with the hyphen shown, instead
// of being cut; a title that fits stays on one line, and a soft hyphen is never drawn inside a line.
TEST_F(TableTest, AHeaderTitleTooWideForItsColumnWrapsAtItsSoftHyphen)
{
    MerovinTableOptions options;
    options.columns = {{QStringLiteral("Pass"), 3, std::nullopt, Qt::AlignLeading},
                       {QStringLiteral("Status"), 1, 110, Qt::AlignLeading},
                       {QStringLiteral("Mitgliedschafts\u00ADplan"), 2, std::nullopt, Qt::AlignLeading},
                       {QStringLiteral("Ablauf"), 1, 120, Qt::AlignLeading},
                       {QStringLiteral("Aktionen"), 1, 190, Qt::AlignTrailing}};
    options.rows = QList<MerovinTableRow>();
    // Equal to the table's width below, so the header is laid out at 820 with no sideways
    // scrolling.
    options.minWidth = 820;
    auto* table = new MerovinTable(options, content_);
    table->setGeometry(0, 0, 820, 300);
    table->show();
    merovin::test::drainEvents();
    const QWidget* header = table->findChild<QWidget*>(QStringLiteral("merovin-table-header"));
    ASSERT_NE(header, nullptr);
    QStringList shown;
    for (const MerovinText* title : header->findChildren<MerovinText*>()) {
        // Takes the lines as drawn, joined by a bar, so that the place of each break can be
        // compared.
        shown << title->shownLines().join(QLatin1Char('|'));
    }
    // Titles are drawn in capitals. The soft hyphen before "plan" becomes a visible hyphen at the
    // end of the first line.
    EXPECT_TRUE(shown.contains(QStringLiteral("MITGLIEDSCHAFTS-|PLAN"))) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("PASS"))) << shown.join(", ").toStdString();
    for (const QString& lines : shown) {
        // U+00AD is the soft hyphen itself; it may mark a possible break but must not appear in
        // the drawn text.
        EXPECT_FALSE(lines.contains(QChar(0x00AD))) << lines.toStdString();
        // U+2026 is the ellipsis, which would mean that a title was cut instead of wrapped.
        EXPECT_FALSE(lines.contains(QChar(0x2026))) << lines.toStdString();
    }
}
