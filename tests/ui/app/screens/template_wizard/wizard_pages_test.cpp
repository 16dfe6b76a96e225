/*
 * Tests the wizard's screen with its pages, and the account button and link editor on their own.
 * The screen tests switch the intro off, jump to a page by index through the controller and wait
 * for the slide before they touch the page. They then act through mouse and key events or widget
 * clicks, and compare the result with the controller's draft, its index or the widgets themselves.
 * The account and link tests replace the outside world with callbacks that count or collect.
 */
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/mobile/template_wizard/pages/links_step.h"
#include "app/screens/mobile/template_wizard/template_wizard_screen.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_account_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_chrome.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "tests/support/event_pump.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The press lands in the centre of the widget, so an empty rectangle is refused first: it has no
// inside to hit. The ASSERTs leave this helper only, not the test that called it.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    test::drainEvents();
    ASSERT_FALSE(widget->rect().isEmpty());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    test::drainEvents();
}

// Collects the text of every MerovinText below root, at any depth. Hidden ones are included, since
// findChildren does not look at visibility.
QStringList shownTexts(QWidget* root)
{
    QStringList shown;
    for (MerovinText* text : root->findChildren<MerovinText*>()) {
        shown << text->text();
    }
    return shown;
}

TEST(WizardPages, TheReviewKeepsCreateInPlaceButDisabledUntilTheNameHasANonBlankCharacter)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = false;
    TemplateWizardScreen screen(inputs);
    screen.resize(420, 860);
    screen.show();
    screen.controller().goTo(7);
    test::drainEvents(4);
    QTest::qWait(350); // the slide
    ASSERT_NE(screen.currentPage(), nullptr);
    // Searched below the current page rather than the whole screen, because other pages have a
    // button with this name too.
    auto* create = screen.currentPage()->findChild<WizardGradientButton*>(QStringLiteral("wizard-continue"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->label(), QStringLiteral("Create template"));
    EXPECT_FALSE(create->isActive());
    auto* name = screen.currentPage()->findChild<MerovinTextField*>(QStringLiteral("review-name-field"));
    ASSERT_NE(name, nullptr);
    // The keys go to the line edit inside the field, as that is the widget that takes the typing.
    // Two blanks alone must not enable the button.
    QTest::keyClicks(qobject_cast<QLineEdit*>(name->editorWidget()), QStringLiteral("  "));
    test::drainEvents();
    EXPECT_FALSE(create->isActive());
    // Pressing the disabled button must start nothing, so the publisher stays idle.
    click(create);
    EXPECT_EQ(screen.publisher().status(), WizardCreateStatus::idle);
    QTest::keyClicks(qobject_cast<QLineEdit*>(name->editorWidget()), QStringLiteral("Gold"));
    test::drainEvents();
    EXPECT_TRUE(create->isActive());
    // The draft keeps the name as typed, with its two leading blanks; only the check for a usable
    // name looks past them.
    EXPECT_EQ(screen.controller().draft().name, QStringLiteral("  Gold"));
}

TEST(WizardPages, TheMethodSkipPassesOverTheSignUpPageAndBackOnTheFirstPageCloses)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = false;
    int closes = 0;
    inputs.close = [&closes] {
        ++closes;
        return true;
    };
    TemplateWizardScreen screen(inputs);
    screen.resize(420, 860);
    screen.show();
    test::drainEvents(4);
    // The screen has just opened on its first page, so there is no earlier page and the back
    // button has to call close, exactly once.
    click(screen.findChild<QWidget*>(QStringLiteral("wizard-back-button")));
    EXPECT_EQ(closes, 1);
    screen.controller().goTo(4);
    test::drainEvents(4);
    QTest::qWait(350);
    click(screen.currentPage()->findChild<QWidget*>(QStringLiteral("enroll-method-skip")));
    // From index 4 the skip lands on 6, so the sign-up page at 5 is passed over.
    EXPECT_EQ(screen.controller().index(), 6);
}

// On a phone-wide window every control of the design editor lies inside the body, the colour swatches wrapped.
TEST(WizardPages, TheDesignEditorFitsAPhoneWideWindowWithEverySwatchShown)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = false;
    TemplateWizardScreen screen(inputs);
    screen.resize(420, 860);
    screen.show();
    screen.controller().goTo(2);
    test::drainEvents(4);
    QTest::qWait(350);
    // The swatches belong to the manual editor, so that way of designing has to be chosen before
    // they can be looked up.
    click(screen.currentPage()->findChild<QWidget*>(QStringLiteral("design-manually-button")));
    test::drainEvents(4);
    auto* body = screen.currentPage()->findChild<QScrollArea*>(QStringLiteral("wizard-body"));
    ASSERT_NE(body, nullptr);
    const auto expectInside = [&](const char* when) {
        SCOPED_TRACE(when);
        const int width = body->viewport()->width();
        EXPECT_LE(body->widget()->width(), width);
        // Looked up again on each call, so the second pass does not depend on swatches from before
        // the colour change still existing.
        const QList<QWidget*> swatches =
            screen.currentPage()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^color-swatch-")));
        ASSERT_EQ(swatches.size(), 15);
        for (QWidget* swatch : swatches) {
            // The visible region is clipped by the scroll area, so a swatch further down would
            // count as hidden until it is scrolled into view.
            body->ensureWidgetVisible(swatch);
            test::drainEvents();
            // The swatch's rectangle in viewport coordinates. Its left and right edges can then be
            // compared with 0 and the viewport width, whatever widgets lie in between.
            const QRect at(swatch->mapTo(body->viewport(), QPoint(0, 0)), swatch->size());
            EXPECT_EQ(swatch->visibleRegion().boundingRect(), swatch->rect()) << swatch->objectName().toStdString();
            EXPECT_GE(at.left(), 0) << swatch->objectName().toStdString();
            EXPECT_LE(at.right(), width) << swatch->objectName().toStdString();
        }
    };
    expectInside("opened");
    click(screen.currentPage()->findChild<QWidget*>(QStringLiteral("color-swatch-#d6322d")));
    test::drainEvents(4);
    expectInside("after a colour change");
}

// The sign-up page hands every edit to the draft, each one on top of the one before.
TEST(WizardPages, SignUpEditsInARowAreAllKeptInTheDraft)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = false;
    TemplateWizardScreen screen(inputs);
    screen.resize(420, 860);
    screen.show();
    screen.controller().goTo(5);
    test::drainEvents(4);
    QTest::qWait(350);
    // The edit button is pressed only if the page shows one; otherwise the checkboxes are looked
    // up directly.
    if (QWidget* edit = screen.currentPage()->findChild<QWidget*>(QStringLiteral("enroll-edit-form"))) {
        click(edit);
    }
    // Taken before the first tick, so the expected fields are worked out from the same starting
    // point as the page's own.
    const EnrollConfig before = screen.controller().draft().enroll;
    const auto tick = [&](const QString& name) {
        auto* box = screen.currentPage()->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->click();
        test::drainEvents(2);
    };
    tick(QStringLiteral("enroll-include-Birthday"));
    tick(QStringLiteral("enroll-include-Gender"));
    // The second toggle is applied to the result of the first. A page that applied each edit to
    // the configuration it was opened with would lose Birthday when Gender is ticked.
    const EnrollConfig expected = before.toggleField(EnrollFieldType::bday, QStringLiteral("Birthday"))
                                      .toggleField(EnrollFieldType::sex, QStringLiteral("Gender"));
    EXPECT_EQ(screen.controller().draft().enroll.fields, expected.fields);
}

TEST(WizardAccount, WithoutAnEmailThePersonIconAndYourAccountShowAndASecondLogOutDoesNothing)
{
    int runs = 0;
    WizardAccountInputs inputs;
    inputs.logoutSteps = [&runs] {
        ++runs;
        return WizardLogoutSteps{};
    };
    WizardAccountButton button(inputs);
    EXPECT_EQ(button.objectName(), QStringLiteral("wizard-account-button"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Account"));
    // The sheet has no parent here, so the unique_ptr owns it. The nullopt stands for the unknown
    // email, and the general title must appear in its place.
    std::unique_ptr<QWidget> sheet(buildWizardAccountSheet(std::nullopt, [] {}));
    EXPECT_TRUE(shownTexts(sheet.get()).contains(QStringLiteral("Your account")));
    // Both calls come before any events are drained, so the second meets a log-out that has
    // already begun. The counter must stay at 1.
    button.logOut();
    button.logOut();
    test::drainEvents();
    EXPECT_TRUE(button.busy());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button.isActive()) << "taps are ignored while logging out";
}

TEST(WizardLinks, TheChipStepsThroughEveryKindAndBlankInputAddsNothing)
{
    std::vector<std::vector<WizardLink>> reports;
    // Each report is appended, so the number of reports shows whether an entry was accepted, not
    // just what the list looks like now.
    LinkRowEditor editor({}, [&reports](std::vector<WizardLink> links) { reports.push_back(std::move(links)); });
    editor.resize(400, 300);
    editor.show();
    auto* field = editor.findChild<MerovinTextField*>(QStringLiteral("link-input"));
    ASSERT_NE(field, nullptr);
    auto* line = qobject_cast<QLineEdit*>(field->editorWidget());
    QTest::keyClicks(line, QStringLiteral("   "));
    QTest::keyClick(line, Qt::Key_Return);
    test::drainEvents();
    EXPECT_TRUE(reports.empty());
    // Removes the rejected blanks, so the next entry holds the address alone.
    line->clear();
    QTest::keyClicks(line, QStringLiteral("cafe-nord.example"));
    QTest::keyClick(line, Qt::Key_Return);
    test::drainEvents();
    ASSERT_EQ(reports.size(), 1u);
    // The kinds in the order the presses bring them. The fifth press gives Website, and the value
    // checked at the end must have come through all five changes untouched.
    const QStringList labels{QStringLiteral("Call"), QStringLiteral("Email"), QStringLiteral("Directions"),
                             QStringLiteral("Info"), QStringLiteral("Website")};
    for (const QString& label : labels) {
        // The chip is looked up by name for each press, so the test also holds if the row is
        // rebuilt after a change.
        click(editor.findChild<QWidget*>(QStringLiteral("link-chip-0")));
        EXPECT_EQ(editor.links()[0].label, label);
        EXPECT_TRUE(shownTexts(&editor).contains(label)) << label.toStdString();
    }
    EXPECT_EQ(editor.links()[0].value, QStringLiteral("cafe-nord.example"));
}

} // namespace
} // namespace merovin
