/*
 * Exercises modal sheets over a real window: how they paint, what closes them, where focus goes
 * and which answer the caller receives. Most tests start a sheet, drain events so that it is in
 * place, simulate input, and then use QCoro::waitFor to run the event loop until the sheet's task
 * ends with its answer. The fixture's routes() holds the sheets now open, so its size shows
 * whether one closed. A dismissed sheet yields false or an empty optional, depending on the call
 * that opened it.
 */
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "app/design/theme/merovin_sheet_content_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "kit_fixture.h"

using namespace merovin;

namespace {

QWidget* plainSheet(const QString& name)
{
    auto* chrome = new MerovinSheetChrome(new MerovinText(name, QFont(), Qt::white));
    chrome->setObjectName(name);
    return chrome;
}

MerovinButton* buttonNamed(QWidget* root, const QString& name)
{
    return root->findChild<MerovinButton*>(name);
}

// Counts its paint events; white all over.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        // A plain known colour makes the shade seen through the barrier predictable.
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

// Runs `seen` on the turn after the widget's first paint event, once that frame is on screen.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* widget, std::function<void()> seen) : seen_(std::move(seen))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the widget handles it, so the callback is put off with
        // a zero timer until that paint is over. Removing the filter first makes it run once. The
        // probe is the timer's context, so nothing runs if the probe is gone by then.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, seen_);
        }
        // False lets the paint event go on to the widget; true would swallow the frame being
        // observed.
        return false;
    }

private:
    std::function<void()> seen_;
};

// The pixel the window shows on screen.
QRgb shownPixel(QWidget* window, QPoint at)
{
    // Reads back what is on screen. QWidget::grab() would render the widgets afresh, raise the
    // paint count and hide what the window really showed.
    return window->screen()->grabWindow(window->winId()).toImage().pixel(at);
}

} // namespace

using SheetTest = KitWindow;

TEST_F(SheetTest, ASheetDarkensTheWindowsLastFrameThenPaintsWhatChangesBeneathIt)
{
    auto* beneath = new PaintCounter(content_);
    beneath->setGeometry(content_->rect());
    beneath->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    QTest::qWait(20);
    // The window must have painted its content once, since the barrier is expected to darken that
    // frame and not paint it anew.
    ASSERT_GT(beneath->paints, 0);
    const int painted = beneath->paints;

    openMerovinSheet(
        content_, [] { return plainSheet(QStringLiteral("sheet-over")); }, {}, [](const std::any&) {});
    ASSERT_EQ(routes().size(), 1);
    // The barrier's first frame, seen on screen before anything else runs.
    std::optional<int> paintsAtFirstFrame;
    // Optionals tell a callback that never ran apart from a count or a pixel value of zero.
    std::optional<QRgb> firstFrame;
    // Installed right after opening, before the event loop runs again; any wait in between could
    // let the first paint go by unseen.
    FirstPaintProbe probe(routes().front(), [&] {
        paintsAtFirstFrame = beneath->paints;
        firstFrame = shownPixel(window_, QPoint(4, 4));
    });
    QTest::qWait(30);
    ASSERT_TRUE(paintsAtFirstFrame.has_value());
    EXPECT_EQ(*paintsAtFirstFrame, painted) << "the barrier's first frame paints nothing under it again";
    // White under a 70 % black barrier.
    EXPECT_NEAR(qRed(*firstFrame), 77, 2);
    // Black over white gives a neutral grey, so the channels agree. With 30 % of the white left,
    // 255 * 0.3 = 76.5, which is where 77 with a margin of 2 comes from.
    EXPECT_EQ(qRed(*firstFrame), qBlue(*firstFrame));
    // Qt may skip painting what lies under a widget that has this attribute, so it must be off by
    // now for later changes beneath to show.
    EXPECT_FALSE(routes().front()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_NEAR(qRed(shownPixel(window_, QPoint(4, 4))), 77, 2) << "the frames after it show the same";

    // A new baseline, because the frames since the first one may have painted the widget again.
    const int later = beneath->paints;
    beneath->update();
    QTest::qWait(20);
    EXPECT_GT(beneath->paints, later) << "a change beneath the open sheet is painted";
}

TEST_F(SheetTest, ConfirmSheetCompletesWithTheChoice)
{
    int runs = 0;
    // The action is a coroutine whose bool decides the outcome: true lets the sheet close with
    // true. It captures runs by reference, so the test must wait for the task before it returns.
    auto confirmed = showConfirmSheet(
        content_, "Delete", MerovinIcon::filled("delete"), "Really?",
        [&]() -> QCoro::Task<bool> {
            ++runs;
            co_return true;
        },
        "Delete member");
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    QTest::mouseClick(buttonNamed(window_, "merovin-confirm-ok"), Qt::LeftButton);
    EXPECT_TRUE(QCoro::waitFor(confirmed));
    // One click must start the action once, even though the wait above let more events through.
    EXPECT_EQ(runs, 1);

    // This action would return true as well, so a false answer can only come from the cancel
    // button.
    auto cancelled = showConfirmSheet(
        content_, "Delete", MerovinIcon::filled("delete"), "Really?", []() -> QCoro::Task<bool> { co_return true; },
        "Delete member");
    merovin::test::drainEvents();
    QTest::mouseClick(buttonNamed(window_, "merovin-confirm-cancel"), Qt::LeftButton);
    EXPECT_FALSE(QCoro::waitFor(cancelled));
}

TEST_F(SheetTest, FailedConfirmationKeepsTheSheetOpenAndShowsAnErrorToast)
{
    // An action that returns false counts as a failure and not as an answer: the task stays
    // pending until the sheet is dismissed. The name in the last argument is the object name by
    // which the confirm button is found below.
    auto answer = showConfirmSheet(content_, "Open", MerovinIcon::filled("door_front"), "Open the door?",
                                   []() -> QCoro::Task<bool> { co_return false; }, "Open door",
                                   {std::nullopt, "terminal-open-confirm", nullptr});
    merovin::test::drainEvents();
    QTest::mouseClick(buttonNamed(window_, "terminal-open-confirm"), Qt::LeftButton);
    merovin::test::drainEvents();
    EXPECT_EQ(routes().size(), 1);
    auto* toast = window_->findChild<MerovinToastView*>("merovin-toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->tone(), MerovinToastTone::error);
    EXPECT_EQ(toast->findChild<MerovinText*>("merovin-toast-message")->text(),
              "Something went wrong. Please try again.");
    // Sends the key to the child holding the focus within the route, or to the route itself when
    // there is none, because a failed action may leave no focused child.
    QTest::keyClick(routes().first()->focusWidget() ? routes().first()->focusWidget() : routes().first(),
                    Qt::Key_Escape);
    // Escape after a failure still ends the task, with the same false that cancelling gives.
    EXPECT_FALSE(QCoro::waitFor(answer));
}

TEST_F(SheetTest, EscapeClosesOnlyTheTopSheet)
{
    auto lower = showMerovinSheet<int>(content_, [] { return plainSheet("lower"); });
    merovin::test::drainEvents();
    auto upper = showMerovinSheet<int>(content_, [] { return plainSheet("upper"); });
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 2);
    // Sent to whatever has focus, as a real key press would be, so this also relies on the upper
    // sheet having taken the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    // The count alone would not tell which sheet closed; finding this name shows that the lower
    // one is left.
    EXPECT_NE(routes().first()->findChild<QWidget*>("lower"), nullptr);
    EXPECT_FALSE(QCoro::waitFor(upper).has_value());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(QCoro::waitFor(lower).has_value());
    EXPECT_TRUE(routes().isEmpty());
}

TEST_F(SheetTest, BarrierClosesOnlyWhereAllowed)
{
    MerovinSheetOptions fixed;
    fixed.barrierDismissible = false;
    auto sheet = showMerovinSheet<int>(
        content_, [] { return plainSheet("fixed"); }, fixed);
    merovin::test::drainEvents();
    // The point (5, 5) is near the route's corner, away from the sheet's panel, so the click lands
    // on the barrier.
    QTest::mouseClick(routes().first(), Qt::LeftButton, {}, QPoint(5, 5));
    merovin::test::drainEvents();
    EXPECT_EQ(routes().size(), 1);
    // Closing from code still works where the barrier may not. The call takes a widget inside the
    // sheet and passes 7 on as the answer.
    closeMerovinSheetWith(routes().first()->findChild<QWidget*>("fixed"), 7);
    EXPECT_EQ(QCoro::waitFor(sheet), 7);

    // With default options the same click dismisses the sheet, and the optional comes back empty.
    auto open = showMerovinSheet<int>(content_, [] { return plainSheet("open"); });
    merovin::test::drainEvents();
    QTest::mouseClick(routes().first(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(QCoro::waitFor(open).has_value());
}

TEST_F(SheetTest, FocusReturnsToTheOpenerAndStaysInsideTheSheet)
{
    auto* opener = new MerovinButton(
        "Open", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, content_);
    auto* other = new MerovinButton(
        "Other", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, content_);
    opener->move(10, 10);
    other->move(10, 80);
    opener->show();
    other->show();
    // The opener must hold the focus before the sheet is shown, since that is where it has to
    // return.
    opener->setFocus(Qt::TabFocusReason);
    merovin::test::drainEvents();
    auto result = showMerovinMessageSheet(content_, "Saved", "Done", {std::nullopt, "Undo", "undo-key", {}, {}});
    merovin::test::drainEvents();
    MerovinSheetRoute* route = routes().first();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // isAncestorOf() is false for the widget itself, so focus resting on the route needs its
        // own comparison.
        EXPECT_TRUE(route->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == route);
    }
    // Focus set from code on a widget beneath must be turned back too, not only focus moved by
    // Tab.
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(route->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == route);
    QTest::mouseClick(buttonNamed(window_, "undo-key"), Qt::LeftButton);
    EXPECT_TRUE(QCoro::waitFor(result));
    merovin::test::drainEvents();
    // The opener gets the focus back, not the other button, although that one asked for it last.
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

TEST_F(SheetTest, ProgressSheetIgnoresEscapeAndClosesThroughItsCloser)
{
    MerovinSheetCloser closer;
    auto done = showMerovinProgressSheet(content_, &closer, "Publishing");
    merovin::test::drainEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    merovin::test::drainEvents();
    EXPECT_EQ(routes().size(), 1);
    closer.close();
    // A second close must change nothing, so callers need not track whether they already closed.
    closer.close();
    QCoro::waitFor(done);
    merovin::test::drainEvents();
    EXPECT_TRUE(routes().isEmpty());

    MerovinSheetCloser early;
    // The closer has to remember a close that comes before its sheet exists; otherwise the wait
    // below would never end.
    early.close();
    auto second = showMerovinProgressSheet(content_, &early, "Publishing");
    QCoro::waitFor(second);
    EXPECT_TRUE(early.closed());
}

TEST(ChoiceRowsTest, FiltersIgnoringCaseAndRepeatsBrokenGroups)
{
    const QList<MerovinChoiceText> cities{{"Berlin", {}, {}}, {"Bern", {}, {}}, {"Hamburg", {}, {}}};
    QStringList shown;
    // The query is trimmed and compared without case: "ber" is in "Berlin" and "Bern" but not in
    // "Hamburg". Each result carries its index in the full list, not its position among the
    // matches.
    for (const auto& row : merovinChoiceRows(cities, " BER ")) {
        shown << cities[row.index].label;
    }
    EXPECT_EQ(shown, QStringList({"Berlin", "Bern"}));

    // Groups run A, A, none, A. The first A gets a header and the second shares it; "c" has no
    // group and no header but ends the run, so "d" shows the header again.
    const QList<MerovinChoiceText> grouped{{"a", {}, "A"}, {"b", {}, "A"}, {"c", {}, {}}, {"d", {}, "A"}};
    QList<bool> headers;
    for (const auto& row : merovinChoiceRows(grouped, {})) {
        headers << row.headerBefore;
    }
    EXPECT_EQ(headers, QList<bool>({true, false, false, true}));
}

TEST_F(SheetTest, ChoiceSheetAnswersThePickedValue)
{
    const QList<MerovinChoice<QString>> choices{{"hr", "Croatian", {}, {}}, {"de", "German", {}, {}}};
    auto picked = showMerovinChoiceSheet<QString>(content_, choices, QString("hr"), "Language");
    merovin::test::drainEvents();
    QList<QWidget*> rows = routes().first()->findChildren<QWidget*>("merovin-choice-row");
    // Asserted before the rows are indexed, because a missing row would make rows[1] an invalid
    // access.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->property("merovinSelected").toBool());
    QTest::mouseClick(rows[1], Qt::LeftButton);
    // The answer is the choice's value "de", not its label "German".
    EXPECT_EQ(QCoro::waitFor(picked), std::optional<QString>("de"));
}

TEST_F(SheetTest, EscapeInTheSearchBoxDismissesTheChoiceSheet)
{
    const QList<MerovinChoice<int>> choices{{1, "Berlin", {}, {}}, {2, "Bern", {}, {}}, {3, "Hamburg", {}, {}}};
    auto picked = showMerovinChoiceSheet<int>(content_, choices, std::nullopt, "City", true);
    merovin::test::drainEvents();
    auto* input = routes().first()->findChild<QLineEdit*>("merovin-search-input");
    ASSERT_NE(input, nullptr);
    // The search box takes the focus on opening, so a user can type without clicking first.
    EXPECT_EQ(QApplication::focusWidget(), input);
    QTest::keyClicks(input, "ber");
    auto* view = routes().first()->findChild<MerovinChoiceSheetView*>();
    // Read without draining, so the filter has to follow each key press at once.
    EXPECT_EQ(view->visibleLabels(), QStringList({"Berlin", "Bern"}));
    // One Escape is enough even with text in the box: it must get past the line edit and close the
    // sheet instead of only clearing the query.
    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_FALSE(QCoro::waitFor(picked).has_value());
}

// Rows the query keeps are the same widgets, so the pointer's place and any focus on them stay.
TEST_F(SheetTest, NarrowingTheSearchKeepsTheRowsThatStay)
{
    const QList<MerovinChoice<int>> choices{{1, "Berlin", {}, {}}, {2, "Bern", {}, {}}, {3, "Hamburg", {}, {}}};
    auto picked = showMerovinChoiceSheet<int>(content_, choices, std::nullopt, "City", true);
    merovin::test::drainEvents();
    auto* input = routes().first()->findChild<QLineEdit*>("merovin-search-input");
    ASSERT_NE(input, nullptr);
    // "b" is in all three labels, also in "Hamburg"; adding "er" leaves Berlin and Bern.
    QTest::keyClicks(input, "b");
    merovin::test::drainEvents();
    const QList<QWidget*> before = routes().first()->findChildren<QWidget*>("merovin-choice-row");
    ASSERT_EQ(before.size(), 3);
    QTest::keyClicks(input, "er");
    merovin::test::drainEvents();
    const QList<QWidget*> after = routes().first()->findChildren<QWidget*>("merovin-choice-row");
    ASSERT_EQ(after.size(), 2);
    // Compares addresses only. The row for Hamburg may be destroyed by now, so the pointers in
    // before must not be dereferenced.
    EXPECT_TRUE(before.contains(after[0]) && before.contains(after[1]));
    QTest::mouseClick(after[1], Qt::LeftButton);
    // The second remaining row still answers 2, its own value, after the filtering.
    EXPECT_EQ(QCoro::waitFor(picked), std::optional<int>(2));
}

namespace {

// The choice rows of the open sheet whose whole face lies inside the sheet's scroll viewport.
QStringList rowsOnScreen(QWidget* sheet)
{
    auto* scroll = sheet->findChild<QScrollArea*>();
    QStringList shown;
    if (!scroll) {
        return shown;
    }
    // Rows and viewport have different parents, so both are mapped to global coordinates before
    // they are compared.
    const QRect viewport(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    for (QWidget* row : sheet->findChildren<QWidget*>("merovin-choice-row")) {
        const QRect face(row->mapToGlobal(QPoint(0, 0)), row->size());
        // isVisible() stays true for a row scrolled out of sight, hence the geometry check. A row
        // cut off at an edge does not count.
        if (row->isVisible() && !face.isEmpty() && viewport.contains(face)) {
            shown << row->accessibleName();
        }
    }
    return shown;
}

// Values start at 1 and match the labels: a count of 2 gives 1 "Option 1" and 2 "Option 2".
QList<MerovinChoice<int>> numberedChoices(int count)
{
    QList<MerovinChoice<int>> choices;
    for (int i = 1; i <= count; ++i) {
        choices.append({i, QStringLiteral("Option %1").arg(i), {}, {}});
    }
    return choices;
}

} // namespace

// A short list shows every option at once; a long one is capped by the screen and scrolls.
TEST_F(SheetTest, AChoiceSheetShowsEveryRowOfAShortListAndScrollsALongOne)
{
    for (const int count : {2, 4, 7}) {
        auto picked = showMerovinChoiceSheet<int>(content_, numberedChoices(count), 1, "Plan");
        merovin::test::drainEvents(3);
        ASSERT_FALSE(routes().isEmpty());
        QStringList expected;
        for (const MerovinChoice<int>& choice : numberedChoices(count)) {
            expected << choice.label;
        }
        // Joined into one string, the lists are compared in order and a failure prints readable
        // labels.
        EXPECT_EQ(rowsOnScreen(routes().first()).join(", ").toStdString(), expected.join(", ").toStdString());
        // Each sheet is closed before the next count, or routes().first() could refer to the wrong
        // one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(QCoro::waitFor(picked).has_value());
        merovin::test::drainEvents(2);
    }

    auto picked = showMerovinChoiceSheet<int>(content_, numberedChoices(60), 1, "Plan");
    merovin::test::drainEvents(3);
    QWidget* sheet = routes().first();
    auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    // The cap is a share of the screen's available height, not of the window the sheet opens over.
    EXPECT_LE(scroll->height(), qRound(screenHeight * kChoiceSheetMetrics.screenShare));
    const int shown = static_cast<int>(rowsOnScreen(sheet).size());
    // The exact number depends on the screen, so only the bounds are checked: more than a few
    // rows, yet not all 60.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 60);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(QCoro::waitFor(picked).has_value());
}
