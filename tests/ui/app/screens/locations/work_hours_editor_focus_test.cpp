/*
 * Drives a WorkHoursEditor by key presses alone: Tab walks from a line edit to the first weekday's
 * box, then Space is pressed twice. After each press the value passed to the editor's callback and
 * the place of the keyboard focus are both checked.
 */
#include "app/models/location.h"
#include "app/screens/locations/location_editors.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

namespace merovin {
namespace {

// Whether the keyboard focus is on `widget` or inside it.
bool holdsFocus(const QWidget* widget)
{
    const QWidget* focused = QApplication::focusWidget();
    // isAncestorOf() does not count a widget as its own ancestor, hence the separate equality
    // test. A null widget gives false, so a failed lookup counts as lost focus.
    return widget != nullptr && focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

TEST(WorkHoursEditorFocus, OpeningADayFromTheKeyboardKeepsTheFocusOnItsBox)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    layout->addWidget(before);
    std::optional<WorkHours> reported;
    auto* editor = new WorkHoursEditor(std::nullopt, [&](std::optional<WorkHours> hours) { reported = hours; });
    layout->addWidget(editor);
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    test::drainEvents(2);

    const QString day = QStringLiteral("work-hours-day-") + weekdayKeys()[0];
    auto* box = editor->findChild<QWidget*>(day);
    ASSERT_NE(box, nullptr);
    // Ten presses at most, so a tab chain that misses the box fails the assertion below instead of
    // looping forever.
    for (int tab = 0; tab < 10 && !holdsFocus(box); ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(holdsFocus(box)) << "the day's box is reached by Tab";

    // The editor starts from nullopt, so the first Space must report hours and the second must
    // report nullopt again.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "opening" : "closing");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        test::drainEvents(3);
        EXPECT_EQ(reported.has_value(), open);
        // Looked up afresh, so the check does not rely on the earlier pointer surviving the
        // toggle.
        box = editor->findChild<QWidget*>(day);
        EXPECT_TRUE(holdsFocus(box)) << "focus went to "
                                     << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("nothing"))
                                            .toStdString();
    }
}

} // namespace
} // namespace merovin
