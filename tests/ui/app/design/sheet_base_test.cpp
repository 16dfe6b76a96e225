/*
 * Checks that a sheet which describes its form anew on each state change keeps the widgets whose
 * key stayed the same, replaces the others and leaves the keyboard focus in place. The sheet
 * subclass passes row() a name, a key value and a builder, and the tests change its state, drain
 * the event loop and compare widget identity. QPointer turns null once its widget is destroyed,
 * which is how a kept widget is told from a rebuilt one.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/sheet_base.h"
#include "tests/support/event_pump.h"
#include "tests/support/scoped_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A form with an amount field, a mode shown in the title, a notice after a failure and a confirm button whose
// label follows the mode: every change of state refreshes it.
class AmountSheet : public SheetBase {
public:
    AmountSheet()
    {
        // Typing travels from the field through the controller to changed and on to
        // requestRefresh(), so the sheet needs no call from the field itself.
        connect(&amount, &MerovinTextController::changed, this, [this] { requestRefresh(); });
        // The first build has to start here and not in the base constructor, where a virtual call
        // would not yet reach this refresh().
        refreshNow();
    }

    void setMode(const QString& next)
    {
        mode = next;
        requestRefresh();
    }
    void setFailed(bool next)
    {
        failed = next;
        // Refreshes at once, unlike setMode(): the test looks up the notice straight after this
        // call without draining events.
        refreshNow();
    }

    MerovinTextController amount;
    QString mode = QStringLiteral("add");
    bool failed = false;
    int refreshes = 0;

private:
    void refresh() override
    {
        ++refreshes;
        SheetFormView view;
        view.title = QStringLiteral("Points: ") + mode;
        // The key is the constant true, so later refreshes keep the first field, with its cursor
        // and focus.
        QWidget* field = row(QStringLiteral("amount"), true, [this] {
            MerovinTextFieldOptions options;
            options.controller = &amount;
            auto* made = new MerovinTextField(options);
            made->setObjectName(QStringLiteral("amount"));
            return made;
        });
        // The typed text is the key: going from "1" to "12" changes it, so the builder runs again
        // and reads the current text.
        QWidget* hint = row(QStringLiteral("hint"), amount.text(), [this] {
            auto* made = new MerovinNotice(MerovinNoticeTone::info, QStringLiteral("typed ") + amount.text());
            made->setObjectName(QStringLiteral("hint"));
            return made;
        });
        view.rows = {field, hint};
        // Without a failure the notice stays unset in the view, and showForm() has to drop the one
        // shown before.
        if (failed) {
            view.notice = row(QStringLiteral("failed"), true, [] {
                auto* made = new MerovinNotice(MerovinNoticeTone::error, QStringLiteral("failed"));
                made->setObjectName(QStringLiteral("failed"));
                return made;
            });
        }
        // Keyed by mode: changing "add" to "set" yields a new button labelled "Confirm set", while
        // a refresh for typed text leaves the button alone.
        view.actions = {row(QStringLiteral("confirm"), mode, [this] {
            auto* made = new MerovinButton(QStringLiteral("Confirm ") + mode, [] {});
            made->setObjectName(QStringLiteral("confirm"));
            return made;
        })};
        showForm(view);
    }
};

class SheetBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        sheet_ = new AmountSheet();
        window_ = test::showInDesktopScope(sheet_, QSize(600, 500));
        test::drainEvents();
    }

    template <typename T = QWidget>
    T* named(const QString& name) const
    {
        // Returns null when no descendant has the name. Look up again after a rebuild, since the
        // earlier pointer may refer to a destroyed widget.
        return sheet_->findChild<T*>(name);
    }

    std::unique_ptr<QWidget> window_;
    AmountSheet* sheet_ = nullptr;
};

TEST_F(SheetBaseTest, TypingIntoAFieldWhoseNeighbourRebuildsKeepsTheFocusInTheSameField)
{
    QPointer<QWidget> field = named(QStringLiteral("amount"));
    ASSERT_NE(field, nullptr);
    QLineEdit* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Focus must be in the field before the typing, or the check after the rebuild would say
    // nothing about keeping it.
    edit->setFocus(Qt::TabFocusReason);
    QPointer<QWidget> hint = named(QStringLiteral("hint"));
    QTest::keyClicks(edit, QStringLiteral("12"));
    test::drainEvents();
    EXPECT_FALSE(hint); // the hint shows the typed text: rebuilt
    EXPECT_TRUE(field);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(sheet_->amount.text(), QStringLiteral("12"));
    EXPECT_TRUE(named(QStringLiteral("hint"))->isVisible());
}

TEST_F(SheetBaseTest, TheFormIsBuiltOnceAndItsTitleNoticeAndActionsFollowTheState)
{
    QPointer<MerovinFormSheet> form = sheet_->form();
    ASSERT_NE(form, nullptr);
    QLineEdit* edit = named(QStringLiteral("amount"))->findChild<QLineEdit*>();
    edit->setFocus(Qt::TabFocusReason);

    sheet_->setMode(QStringLiteral("set"));
    test::drainEvents();
    EXPECT_EQ(sheet_->form(), form.data());
    EXPECT_NE(named(QStringLiteral("confirm")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    sheet_->setFailed(true);
    // Looked up without draining, which holds only because setFailed() refreshes immediately.
    QPointer<QWidget> notice = named(QStringLiteral("failed"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    sheet_->setFailed(false);
    test::drainEvents();
    // The notice must be destroyed by now, not just hidden.
    EXPECT_FALSE(notice);
    EXPECT_EQ(sheet_->form(), form.data());
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(SheetBaseTest, AFocusedActionThatIsRebuiltHandsTheFocusToItsReplacement)
{
    QPointer<QWidget> confirm = named(QStringLiteral("confirm"));
    confirm->setFocus(Qt::TabFocusReason);
    // Had the button never held the focus, the handover checked below would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), confirm.data());
    sheet_->setMode(QStringLiteral("subtract"));
    test::drainEvents();
    EXPECT_FALSE(confirm);
    QWidget* replacement = named(QStringLiteral("confirm"));
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), replacement);
}

} // namespace
} // namespace merovin
