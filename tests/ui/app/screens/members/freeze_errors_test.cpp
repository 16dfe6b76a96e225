#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/members/compact/compact_freeze_pass_sheet.h"
#include "app/screens/members/dialogs/freeze_pass_dialog.h"
#include "tests/support/event_pump.h"

#include <QTest>
#include <gtest/gtest.h>

namespace merovin::test {
namespace {

struct FreezeStep {
    const char* typed; // replaces the field's text; none: Freeze is pressed
    const char* error; // the error under the field afterwards
};

// Types or presses each step into the field `fieldName` of `dialog` and checks the error shown after it.
template <typename Dialog>
void walkSteps(Dialog* dialog, const char* fieldName, const std::vector<FreezeStep>& steps)
{
    dialog->resize(480, 400);
    dialog->show();
    drainEvents(2);
    auto* field = dialog->template findChild<MerovinTextField*>(QString::fromLatin1(fieldName));
    ASSERT_NE(field, nullptr);
    for (const FreezeStep& step : steps) {
        if (step.typed) {
            QWidget* editor = field->editorWidget();
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, QString::fromLatin1(step.typed));
        } else {
            dialog->freeze();
        }
        drainEvents(1);
        EXPECT_EQ(field->errorText().toStdString(), step.error) << (step.typed ? step.typed : "Freeze pressed");
    }
    EXPECT_FALSE(dialog->freezing()) << "nothing invalid is sent";
}

// A pass without an expiry: nothing to preview, and the checks run before anything is sent.
firestore::Map passWithoutExpiry()
{
    return firestore::Map{{"id", std::string("pass-1")}};
}

// The error under the field follows the text once a press has shown one.
TEST(FreezeErrorsTest, TheDesktopDialogsErrorFollowsTheTextAfterAPress)
{
    auto dialog = std::make_unique<FreezePassDialog>(passWithoutExpiry(), FreezePassServices{}, nullptr);
    walkSteps(dialog.get(), "freeze-duration",
              {{"400", ""},
               {nullptr, "Duration cannot exceed 365 days"},
               {"7", ""},
               {"", "This field is required"},
               {"99999999999", "Duration cannot exceed 365 days"},
               {"0", "Please enter a valid number"},
               {"12", ""}});
}

TEST(FreezeErrorsTest, TheCompactSheetsErrorFollowsTheTextAfterAPress)
{
    QWidget page;
    auto sheet = std::make_unique<CompactFreezePassSheet>(passWithoutExpiry(), FreezePassServices{}, nullptr, &page);
    walkSteps(sheet.get(), "compact-freeze-days",
              {{"", ""},
               {nullptr, "Enter a number of days"},
               {"99999999999", "Duration cannot exceed 365 days"},
               {"0", "Enter a valid number of days"},
               {"7", ""}});
}

} // namespace
} // namespace merovin::test
