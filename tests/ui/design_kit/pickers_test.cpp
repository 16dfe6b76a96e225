/*
 * Exercises the dropdown, time field and menu button by real clicks and keys on widgets placed in
 * the shared fixture window. Choices open in a sheet or a menu, so each test calls settle() after
 * a click before it looks at routes, reports or counters. What a control shows and what it reports
 * to its callback are checked separately.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "kit_fixture.h"

using namespace merovin;

using PickerTest = KitWindow;


TEST_F(PickerTest, DropdownReportsThePickAndTheFormResetRestoresTheValue)
{
    QList<std::optional<QString>> reports;
    const QList<MerovinChoice<QString>> plans{{"m", "Monthly", {}, {}}, {"y", "Yearly", {}, {}}};
    auto* form = new MerovinForm(content);
    MerovinDropdownOptions named;
    named.key = "plan-field";
    named.label = "Plan";
    named.hint = "Choose";
    auto* field = new MerovinDropdownField<QString>([&](const std::optional<QString>& v) { reports << v; }, plans,
                                                    QString("m"), named, {}, form);
    form->resize(400, 80);
    form->show();
    EXPECT_EQ(field->box()->shownText(), "Monthly");
    QTest::mouseClick(field->box(), Qt::LeftButton);
    settle();
    ASSERT_EQ(routes().size(), 1);
    QTest::mouseClick(routes().first()->findChildren<QWidget*>("merovin-choice-row").at(1), Qt::LeftButton);
    settle();
    // The initial "m" was not reported, only the pick.
    EXPECT_EQ(reports, QList<std::optional<QString>>({QString("y")}));
    EXPECT_EQ(field->box()->shownText(), "Yearly");
    // Reset goes back to the value the field was built with, not to an empty choice.
    form->reset();
    EXPECT_EQ(field->box()->shownText(), "Monthly");

    // "w" is not among the plans, so the fallback function supplies the text. The field has no
    // parent and is deleted by hand below.
    auto* unknown = new MerovinDropdownField<QString>({}, plans, QString("w"), {}, [](const QString& v) { return "Plan " + v; });
    EXPECT_EQ(unknown->shownText(), std::optional<QString>("Plan w"));
    EXPECT_FALSE(unknown->box()->isActive());
    delete unknown;
}

TEST_F(PickerTest, HoursOnlyTimeFieldOffersWholeHours)
{
    QList<QTime> reports;
    MerovinTimeFieldData data;
    data.label = "Opens";
    data.time = QTime(9, 30);
    data.hoursOnly = true;
    data.onChanged = [&](const QTime& t) { reports << t; };
    auto* field = new MerovinTimeField(data, content);
    field->resize(300, 60);
    field->show();
    // The minutes are dropped, not rounded: 9:30 shows as 09:00.
    EXPECT_EQ(field->box()->shownText(), "09:00");
    QTest::mouseClick(field->box(), Qt::LeftButton);
    settle();
    const auto rows = routes().first()->findChildren<QWidget*>("merovin-choice-row");
    ASSERT_EQ(rows.size(), 24);
    // One row for each hour from 0 makes the index the hour, so row 9 is selected for 9:30 and row
    // 13 reports 13:00.
    EXPECT_TRUE(rows[9]->property("merovinSelected").toBool());
    QTest::mouseClick(rows[13], Qt::LeftButton);
    settle();
    EXPECT_EQ(reports, QList<QTime>({QTime(13, 0)}));
}

TEST_F(PickerTest, MenuItemRunsOnlyAfterTheMenuHasClosed)
{
    int runs = 0;
    auto* menu = new MerovinMenuButton("More", {{"menu-delete", MerovinIcon::filled("delete"), "Delete", [&] { ++runs; }, true}},
                                       content);
    menu->show();
    menu->open();
    settle();
    QWidget* item = window->findChild<QWidget*>("menu-delete");
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton);
    // The click alone must not run the action; it waits until the menu has gone, which takes
    // settle().
    EXPECT_EQ(runs, 0);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(menu->openMenu(), nullptr);

    menu->open();
    settle();
    // Escape closes the menu without running an item, so the count stays at 1.
    QTest::keyClick(menu->openMenu(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(menu->openMenu(), nullptr);
    EXPECT_EQ(runs, 1);
}
