/*
 * Drives the dropdown, date, time and menu controls as a user would: a click on a field's box
 * opens a sheet over the window, the test acts inside that sheet, and the result comes back
 * through a callback or an awaited task. Sheets open, close and report as events are drained, so
 * clicks that open or confirm one are followed by a drain before the outcome is read. Other tests
 * read colours, positions and dial arithmetic straight from the widgets.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_field_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_date_pickers.h"
#include "app/design/widgets/merovin_field_decoration.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_time_dial.h"
#include "app/l10n/app_l10n.h"
#include "kit_fixture.h"

using namespace merovin;

using PickerTest = KitWindow;

TEST_F(PickerTest, DropdownReportsThePickAndTheFormResetRestoresTheValue)
{
    QList<std::optional<QString>> reports;
    const QList<MerovinChoice<QString>> plans{{"m", "Monthly", {}, {}}, {"y", "Yearly", {}, {}}};
    auto* form = new MerovinForm(content_);
    MerovinDropdownOptions named;
    named.key = "plan-field";
    named.label = "Plan";
    named.hint = "Choose";
    // The field is a child of the form, which is what lets the form's reset further down reach it.
    auto* field = new MerovinDropdownField<QString>([&](const std::optional<QString>& v) { reports << v; }, plans,
                                                    QString("m"), named, {}, form);
    form->resize(400, 80);
    form->show();
    EXPECT_EQ(field->box()->shownText(), "Monthly");
    QTest::mouseClick(field->box(), Qt::LeftButton);
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    // Rows follow the order of the choices, so index 1 is "Yearly" and its value "y" is what gets
    // reported.
    QTest::mouseClick(routes().first()->findChildren<QWidget*>("merovin-choice-row").at(1), Qt::LeftButton);
    merovin::test::drainEvents();
    EXPECT_EQ(reports, QList<std::optional<QString>>({QString("y")}));
    EXPECT_EQ(field->box()->shownText(), "Yearly");
    // The reset goes back to "m", the value the field was built with, not to an empty field.
    form->reset();
    EXPECT_EQ(field->box()->shownText(), "Monthly");

    // "w" matches none of the plans, so the text comes from the fallback function: "Plan " + "w".
    // The field has no callback to report to, and its box is expected to be inactive.
    auto* unknown =
        new MerovinDropdownField<QString>({}, plans, QString("w"), {}, [](const QString& v) { return "Plan " + v; });
    EXPECT_EQ(unknown->shownText(), std::optional<QString>("Plan w"));
    EXPECT_FALSE(unknown->box()->isActive());
    // This field was built without a parent, so nothing else deletes it.
    delete unknown;
}

TEST_F(PickerTest, HoursOnlyTimeFieldOffersWholeHours)
{
    QList<QTime> reports;
    MerovinTimeFieldData data;
    data.label = "Opens";
    // The minutes are dropped when only hours are offered: 09:30 is shown as 09:00 and selects the
    // row of hour 9.
    data.time = QTime(9, 30);
    data.hoursOnly = true;
    data.onChanged = [&](const QTime& t) { reports << t; };
    auto* field = new MerovinTimeField(data, content_);
    field->resize(300, 60);
    field->show();
    EXPECT_EQ(field->box()->shownText(), "09:00");
    QTest::mouseClick(field->box(), Qt::LeftButton);
    merovin::test::drainEvents();
    const auto rows = routes().first()->findChildren<QWidget*>("merovin-choice-row");
    // There is one row for each hour from 0 to 23, so a row's index is its hour and row 13 reports
    // 13:00. The assertion stops the test before an index could run past the list.
    ASSERT_EQ(rows.size(), 24);
    EXPECT_TRUE(rows[9]->property("merovinSelected").toBool());
    QTest::mouseClick(rows[13], Qt::LeftButton);
    merovin::test::drainEvents();
    EXPECT_EQ(reports, QList<QTime>({QTime(13, 0)}));
}

TEST_F(PickerTest, DateFieldOpensACalendarClampedToTheRangeWithMutedWeekdayNames)
{
    QList<QDate> reports;
    // No date is set, so the day the calendar starts on is its own choice, held to the last
    // allowed day, 31 January 2024.
    MerovinDateFieldData data;
    data.label = "Start";
    data.firstDate = QDate(2020, 1, 1);
    data.lastDate = QDate(2024, 1, 31);
    data.onChanged = [&](const QDate& d) { reports << d; };
    auto* field = new MerovinDateField(data, content_);
    field->resize(300, 60);
    field->show();
    QTest::mouseClick(field->box(), Qt::LeftButton);
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    auto* calendar = routes().first()->findChild<QCalendarWidget*>("merovin-calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 31));
    // In the calendar's table model row 0 holds the weekday names and the weeks follow from row 1.
    const QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(days->index(0, column).data(Qt::ForegroundRole).value<QBrush>().color().rgba(), palette::kSecondary)
            << "weekday name " << column;
        // Row 3 lies wholly inside January 2024 whether weeks start on Sunday (14 to 20) or Monday
        // (8 to 14), so each of its days is in range and drawn white.
        EXPECT_EQ(days->index(3, column).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white))
            << "day " << column;
    }
    // No day is clicked: confirming at once reports the day the calendar started on.
    QTest::mouseClick(routes().first()->findChild<QWidget*>("merovin-picker-ok"), Qt::LeftButton);
    merovin::test::drainEvents();
    EXPECT_EQ(reports, QList<QDate>({QDate(2024, 1, 31)}));
}

// An empty field keeps its resting label where a value would start and its icons at the box's ends.
TEST_F(PickerTest, EmptyDropdownAndDateFieldsRestTheLabelAfterThePaddingWithTheIconsAtTheEnds)
{
    const MerovinFieldMetrics& m = kFieldMetrics;
    MerovinDropdownOptions named;
    named.label = "Select Membership Plan";
    auto* dropdown = new MerovinDropdownField<QString>([](const std::optional<QString>&) {}, {{"m", "Monthly", {}, {}}},
                                                       std::nullopt, named, {}, content_);
    MerovinDateFieldData data;
    data.label = "Select start date";
    data.firstDate = QDate(2020, 1, 1);
    data.lastDate = QDate(2030, 12, 31);
    auto* date = new MerovinDateField(data, content_);
    for (QWidget* field : {static_cast<QWidget*>(dropdown), static_cast<QWidget*>(date)}) {
        // The width is fixed at 400 while the height is the field's own hint, so the horizontal
        // sums below do not depend on a layout.
        field->resize(400, field->sizeHint().height());
        field->show();
    }
    merovin::test::drainEvents();

    // Gives the icon's rectangle in the frame's coordinates. mapTo also covers an icon nested
    // deeper than a direct child, whose own position would be relative to another widget.
    const auto iconIn = [](MerovinInputFrame* frame) {
        const auto* icon = frame->findChild<MerovinIconView*>();
        return QRect(icon->mapTo(frame, QPoint(0, 0)), icon->size());
    };
    MerovinInputFrame* plan = dropdown->box()->frame();
    // The resting rectangle is only meaningful while the label has not floated, so the test stops
    // here if it has.
    ASSERT_FALSE(plan->labelFloats());
    EXPECT_EQ(plan->restingLabelRect().left(), m.fieldPadX);
    EXPECT_GT(plan->restingLabelRect().width(), plan->width() / 2);
    // QRect::right() is the last column inside the rectangle, one less than left plus width. In a
    // frame 400 wide the last column is 399, hence the - 1 here and in the label's check below.
    EXPECT_EQ(iconIn(plan).right(), plan->width() - 1 - m.suffixInset);

    MerovinInputFrame* start = date->box()->frame();
    ASSERT_FALSE(start->labelFloats());
    EXPECT_EQ(iconIn(start).left(), m.prefixInset);
    // With an icon in front, the label starts after the inset, the icon's slot and the gap,
    // instead of after the plain padding.
    EXPECT_EQ(start->restingLabelRect().left(), m.prefixInset + m.fieldPrefix + m.prefixGap);
    EXPECT_EQ(start->restingLabelRect().right(), start->width() - 1 - m.fieldPadX);
}

namespace {

// The brightest green of each day cell as drawn (its text, on the dark cells), split by whether the day
// can be picked.
struct DayInks {
    QList<int> pickable;
    QList<int> unpickable;
};
// Grabs the calendar's table as an image and scans the pixels of each day cell. The model's
// enabled flag decides which list a cell's value goes to, so the drawing is compared with what the
// model says can be picked.
DayInks dayInks(const QCalendarWidget* calendar)
{
    DayInks inks;
    const QTableView* view = calendar->findChild<QTableView*>();
    const QImage drawn = view->viewport()->grab().toImage();
    // Cell rectangles are in logical pixels but the grabbed image is in device pixels. At a ratio
    // of 2, logical pixel 10 is read from image pixel 20.
    const qreal scale = drawn.devicePixelRatio();
    // Row 0 is skipped because it holds the weekday names, which are not days.
    for (int row = 1; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(row, column);
            const QRect rect = view->visualRect(cell);
            int brightest = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    brightest = qMax(brightest, qGreen(drawn.pixel(qRound(x * scale), qRound(y * scale))));
                }
            }
            (cell.flags().testFlag(Qt::ItemIsEnabled) ? inks.pickable : inks.unpickable).append(brightest);
        }
    }
    return inks;
}

// Unpickable days are drawn in the muted grey, pickable ones clearly lighter.
void expectMutedOnlyWhereUnpickable(const QCalendarWidget* calendar)
{
    const DayInks inks = dayInks(calendar);
    // With no unpickable day on the page the loop below would check nothing and still pass.
    ASSERT_FALSE(inks.unpickable.isEmpty());
    for (int green : inks.unpickable) {
        // Both bounds leave 4 of the 255 levels as tolerance around the palette's colour.
        EXPECT_LE(green, qGreen(palette::kMuted) + 4);
    }
    for (int green : inks.pickable) {
        EXPECT_GE(green, qGreen(palette::kLight) - 4);
    }
}

} // namespace

TEST_F(PickerTest, DaysOutsideTheRangeAreMutedInBothCalendars)
{
    QCalendarWidget* calendar = nullptr;
    // Waits for the sheet and points calendar at the one in the topmost route. It returns false
    // when there is no route or no calendar in it, which the assertions use to stop before a null
    // pointer is followed.
    const auto opened = [&] {
        merovin::test::drainEvents();
        calendar = routes().isEmpty() ? nullptr : routes().last()->findChild<QCalendarWidget*>("merovin-calendar");
        return calendar != nullptr;
    };
    // One day: the range ends on 31 January, so the February days of that page cannot be picked while
    // December's can.
    auto day = showMerovinDatePicker(content_, QDate(2024, 1, 31), QDate(2020, 1, 1), QDate(2024, 1, 31));
    ASSERT_TRUE(opened());
    expectMutedOnlyWhereUnpickable(calendar);
    closeMerovinSheet(calendar);
    // The closed sheet has to be gone before the next picker opens, since opened() looks at the
    // last route. From here until then calendar must not be used.
    merovin::test::drainEvents();

    // A range, a year after today at most: 15 January 2027 on cannot be picked.
    auto range = showMerovinDateRangePicker(content_, MerovinDateRange{QDate(2027, 1, 10), QDate(2027, 1, 12)},
                                            QDate(2026, 1, 14));
    ASSERT_TRUE(opened());
    expectMutedOnlyWhereUnpickable(calendar);
    const QTableView* view = calendar->findChild<QTableView*>();
    // Row 2, column 3 is 6 January 2027 when weeks start on Sunday and 7 January when they start
    // on Monday. Either can be picked, so the click changes the selection, and the colours must
    // still hold after it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 3)).center());
    merovin::test::drainEvents();
    expectMutedOnlyWhereUnpickable(calendar);
    closeMerovinSheet(calendar);
    merovin::test::drainEvents();
}

// The fields and the calendar speak the application's language, whatever the system's is.
TEST_F(PickerTest, DatesAndTimesFollowTheApplicationsLocale)
{
    struct Case {
        AppLocale locale;
        QString date;
        QString headline;
        QLocale::Language calendarLanguage;
        Qt::DayOfWeek firstDay;
        QString afternoon;
    };
    const QList<Case> cases = {
        {AppLocale("en", "", "US"), "Mar 5, 2025", "Wed, Mar 5", QLocale::English, Qt::Sunday,
         QStringLiteral("2:05\u202FPM")},
        {AppLocale("hr"), "5. ožu 2025.", "sri, 5. ožu", QLocale::Croatian, Qt::Monday, "14:05"},
        {AppLocale("de"), "5. März 2025", "Mi., 5. März", QLocale::German, Qt::Monday, "14:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The locale is set before the field is built, so the field, its sheet and the calendar
        // are all created under it.
        AppL10n::setLocale(c.locale);
        EXPECT_EQ(merovinFormatDate(QDate(2025, 3, 5)), c.date);
        MerovinDateFieldData data;
        data.label = "Start";
        data.date = QDate(2025, 3, 5);
        data.firstDate = QDate(2020, 1, 1);
        data.lastDate = QDate(2030, 1, 1);
        auto* field = new MerovinDateField(data, content_);
        field->resize(300, 60);
        field->show();
        EXPECT_EQ(field->box()->shownText(), c.date);
        QTest::mouseClick(field->box(), Qt::LeftButton);
        merovin::test::drainEvents();
        // Exactly one route also shows that the previous round's sheet has closed.
        ASSERT_EQ(routes().size(), 1);
        auto* headline = routes().first()->findChild<MerovinText*>("merovin-picker-headline");
        ASSERT_NE(headline, nullptr);
        EXPECT_EQ(headline->text(), c.headline);
        auto* calendar = routes().first()->findChild<QCalendarWidget*>("merovin-calendar");
        EXPECT_EQ(calendar->locale().language(), c.calendarLanguage);
        EXPECT_EQ(calendar->firstDayOfWeek(), c.firstDay);
        closeMerovinSheet(calendar);
        merovin::test::drainEvents();
        delete field;

        MerovinTimeFieldData time;
        time.time = QTime(14, 5);
        // Without the 24-hour setting only the English case changes, to 2:05 PM with a narrow
        // no-break space (U+202F); Croatian and German still write 14:05. With the setting on, all
        // three give 14:05.
        time.use24HourFormat = false;
        EXPECT_EQ(MerovinTimeField::shownText(time), c.afternoon);
        time.use24HourFormat = true;
        EXPECT_EQ(MerovinTimeField::shownText(time), "14:05");
    }
    // The locale is shared beyond this test, so English is put back for the tests that run after
    // it.
    AppL10n::setLocale(AppLocale("en"));
}

TEST(TimeDialTest, PointsMapToHoursAndMinutes)
{
    // Offsets are measured from the dial's centre with y growing downwards, so (0, -100) points at
    // twelve o'clock. On a 24-hour dial of radius 128 the outer ring holds 0 to 11 and the inner
    // one 12 to 23: straight up is 0 at distance 100 but 12 at distance 64.
    const qreal r = 128;
    struct Case {
        QPointF offset;
        bool h24;
        bool pm;
        int hour;
    };
    for (const Case& c :
         {Case{{0, -100}, true, false, 0}, Case{{0, -64}, true, false, 12}, Case{{100, 0}, true, false, 3},
          Case{{-64, 0}, true, false, 21}, Case{{0, 100}, false, false, 6}, Case{{0, 100}, false, true, 18},
          Case{{0, -100}, false, true, 12}}) {
        EXPECT_EQ(MerovinTimeDial::hourAt(c.offset, r, c.h24, c.pm), c.hour) << c.offset.x() << "," << c.offset.y();
    }
    // A quarter turn is 60 / 4 = 15 minutes.
    EXPECT_EQ(MerovinTimeDial::minuteAt({100, 0}, false), 15);
    // Just left of the top is about 59.9 minutes, which rounds to 60 and has to wrap to 0.
    EXPECT_EQ(MerovinTimeDial::minuteAt({-1, -100}, false), 0);
    // An angle of 0.2 radians is 0.2 / 2π × 60 = 1.91 minutes, which rounds to 2.
    EXPECT_EQ(MerovinTimeDial::minuteAt(QPointF(std::sin(0.2), -std::cos(0.2)) * 100, false), 2);
    // With the flag set the result snaps to steps of five, and 1.91 is nearer to 0 than to 5.
    EXPECT_EQ(MerovinTimeDial::minuteAt(QPointF(std::sin(0.2), -std::cos(0.2)) * 100, true), 0);
    // Round trip: the point where an hour's label is drawn must read back as that hour, on both
    // rings.
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(MerovinTimeDial::hourAt(MerovinTimeDial::labelOffset(h, MerovinTimeDial::Mode::hour, r, true), r,
                                          true, false),
                  h);
    }
}

TEST_F(PickerTest, TimePickerDialPicksHourThenMinuteAndTheBoxesTypeInstead)
{
    std::optional<QTime> picked;
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the wait. Calling a temporary lambda would leave those captures dangling once
    // the coroutine suspends.
    auto run = [&]() -> QCoro::Task<> {
        picked = co_await showMerovinTimePicker(content_, QTime(9, 0), false);
        done = true;
    };
    auto task = run();
    merovin::test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    QWidget* sheet = routes().first();
    auto* dial = sheet->findChild<MerovinTimeDial*>("merovin-time-dial");
    ASSERT_NE(dial, nullptr);
    EXPECT_TRUE(dial->isVisible());
    EXPECT_EQ(dial->mode(), MerovinTimeDial::Mode::hour);
    const QPoint centre = dial->rect().center();
    // labelOffset gives the label's distance from the centre, so adding the centre gives a point
    // in the dial's own coordinates.
    QTest::mouseClick(dial, Qt::LeftButton, {},
                      centre + MerovinTimeDial::labelOffset(3, MerovinTimeDial::Mode::hour, 128, false).toPoint());
    EXPECT_EQ(sheet->findChild<QLineEdit*>("merovin-time-hour")->text(), "03");
    // Picking the hour moves the dial on to minutes by itself, so the next click needs no switch
    // in between.
    EXPECT_EQ(dial->mode(), MerovinTimeDial::Mode::minute);
    QTest::mouseClick(dial, Qt::LeftButton, {},
                      centre + MerovinTimeDial::labelOffset(45, MerovinTimeDial::Mode::minute, 128, false).toPoint());
    QTest::mouseClick(sheet->findChild<QWidget*>("merovin-time-pm"), Qt::LeftButton);
    // Hour 3 with PM chosen is 15, and choosing PM leaves the minutes at 45.
    EXPECT_EQ(dial->time(), QTime(15, 45));

    QTest::mouseClick(sheet->findChild<QWidget*>("merovin-time-mode"), Qt::LeftButton);
    EXPECT_FALSE(dial->isVisible());
    auto* minute = sheet->findChild<QLineEdit*>("merovin-time-minute");
    // The boxes take typing once the dial is hidden.
    EXPECT_FALSE(minute->isReadOnly());
    minute->setText("07");
    QTest::mouseClick(sheet->findChild<QWidget*>("merovin-picker-ok"), Qt::LeftButton);
    // The awaiting coroutine resumes while events are drained; done and picked are set only then.
    // The typed 07 replaced 45 while the hour stayed at 15, giving 15:07.
    merovin::test::drainEvents();
    EXPECT_TRUE(done);
    EXPECT_EQ(picked, std::optional<QTime>(QTime(15, 7)));
}

TEST_F(PickerTest, MenuItemRunsOnlyAfterTheMenuHasClosed)
{
    int runs = 0;
    auto* menu = new MerovinMenuButton(
        "More", {{"menu-delete", MerovinIcon::filled("delete"), "Delete", [&] { ++runs; }, true}}, content_);
    menu->show();
    menu->open();
    merovin::test::drainEvents();
    // The item is looked up from the window, not from the button that opened the menu.
    QWidget* item = window_->findChild<QWidget*>("menu-delete");
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton);
    // The click alone must not run the action; it runs during the drain below, as the menu closes.
    EXPECT_EQ(runs, 0);
    merovin::test::drainEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(menu->openMenu(), nullptr);

    menu->open();
    merovin::test::drainEvents();
    // Escape closes the menu without choosing, so the count stays at 1.
    QTest::keyClick(menu->openMenu(), Qt::Key_Escape);
    merovin::test::drainEvents();
    EXPECT_EQ(menu->openMenu(), nullptr);
    EXPECT_EQ(runs, 1);
}
