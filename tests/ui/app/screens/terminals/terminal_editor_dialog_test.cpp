/*
 * Checks that the terminal editor changes its form in place when a kind is chosen or a save is
 * refused. Each test keeps guarded pointers to the form and the name field, types a name, acts
 * through the keyboard and drains the event queue. It then compares the objects found by name with
 * the ones it kept, along with the typed text and the focus. The fixture's window must stay alive
 * throughout, as the editor is shown inside it.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/terminals/terminal_editor_dialog.h"
#include "tests/support/event_pump.h"
#include "tests/support/scoped_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace merovin;

namespace {

// The editor registering a new terminal, shown in a desktop scope of an active window.
class TerminalEditorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One location to choose from, and both optional arguments left empty, so the editor
        // starts without an existing terminal.
        editor_ =
            new TerminalEditorDialog({{QStringLiteral("loc-1"), QStringLiteral("Front")}}, std::nullopt, std::nullopt);
        window_ = test::showInDesktopScope(editor_, QSize(800, 700));
        test::drainEvents();
    }

    // Looks the name up afresh on each call, so after a rebuild it returns the replacement, or
    // null if there is none.
    template <typename T = QWidget>
    T* named(const QString& name) const
    {
        return editor_->findChild<T*>(name);
    }
    // Focuses the name field and types into it.
    QLineEdit* typeName(const QString& text)
    {
        // The named widget is the field around the line edit; the typing has to go to the edit
        // within it.
        QLineEdit* edit = named(QStringLiteral("terminal-label-field"))->findChild<QLineEdit*>();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, text);
        return edit;
    }

    std::unique_ptr<QWidget> window_;
    TerminalEditorDialog* editor_ = nullptr;
};

TEST_F(TerminalEditorDialogTest, ChoosingTheControllerKindAddsTheDoorFieldAndKeepsTheTypedNameAndTheFocus)
{
    // These turn null when their objects are deleted, so a form or field that was rebuilt under
    // the same name does not pass as the old one.
    QPointer<MerovinFormSheet> form = editor_->form();
    QPointer<QWidget> nameField = named(QStringLiteral("terminal-label-field"));
    QLineEdit* edit = typeName(QStringLiteral("Gate"));
    // Shows that the door field is absent at first, so finding it later is the effect of the
    // choice.
    ASSERT_EQ(named(QStringLiteral("terminal-door-field")), nullptr);

    auto* card = named(QStringLiteral("terminal-kind-zkteco"));
    card->setFocus(Qt::TabFocusReason);
    // The card is chosen with the space bar, so the focus is already on it when the cards are
    // rebuilt.
    QTest::keyClick(card, Qt::Key_Space);
    test::drainEvents();

    EXPECT_EQ(editor_->form(), form.data());
    EXPECT_EQ(named(QStringLiteral("terminal-label-field")), nameField.data());
    EXPECT_EQ(edit->text(), QStringLiteral("Gate"));
    ASSERT_NE(named(QStringLiteral("terminal-door-field")), nullptr);
    EXPECT_TRUE(named(QStringLiteral("terminal-door-field"))->isVisible());
    // The kind cards are rebuilt for the new choice; the focus moves onto the chosen card's replacement.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Compared by name and not with `card`, which was replaced during the rebuild.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("terminal-kind-zkteco"));
    EXPECT_TRUE(named<MerovinSelectCard>(QStringLiteral("terminal-kind-zkteco"))->isVisible());
}

TEST_F(TerminalEditorDialogTest, ARefusedSaveShowsItsNoticeInTheSameFormWithTheFocusKeptOnSave)
{
    QPointer<MerovinFormSheet> form = editor_->form();
    QPointer<QWidget> nameField = named(QStringLiteral("terminal-label-field"));
    QLineEdit* edit = typeName(QStringLiteral("Gate"));
    // No serial typed: the draft is refused on its serial.
    auto* save = named<MerovinButton>(QStringLiteral("terminal-save-button"));
    save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(save, Qt::Key_Return);
    test::drainEvents();

    EXPECT_EQ(editor_->form(), form.data());
    ASSERT_NE(named(QStringLiteral("terminal-editor-error")), nullptr);
    EXPECT_TRUE(named(QStringLiteral("terminal-editor-error"))->isVisible());
    EXPECT_EQ(named(QStringLiteral("terminal-label-field")), nameField.data());
    EXPECT_EQ(edit->text(), QStringLiteral("Gate"));
    // Here the same object is required: a refused save must not rebuild the button, unlike the
    // kind cards in the test above.
    EXPECT_EQ(QApplication::focusWidget(), save);
}

} // namespace
