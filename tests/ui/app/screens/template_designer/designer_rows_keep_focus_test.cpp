#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/designer_controller.h"
#include "app/screens/template_designer/steps/designer_enroll_step.h"
#include "app/screens/template_designer/steps/designer_links_step.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

TEST(DesignerRowsKeepFocus, ChangingALinksKindFromTheKeyboardKeepsTheFocusOnItsChoice)
{
    TemplateDraft draft;
    draft.links = addWizardLink(addWizardLink({}, QStringLiteral("https://kavana.hr")), QStringLiteral("Open daily"));
    std::unique_ptr<DesignerLinksStep> step;
    step = std::make_unique<DesignerLinksStep>(draft, [&](TemplateDraft next) {
        draft = next;
        step->showDraft(draft);
    });
    step->resize(640, 600);
    step->show();
    step->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(step.get()));
    test::drainEvents();

    ASSERT_TRUE(test::tabTo(step.get(), QStringLiteral("link-kind-1")));
    const PassLinkKind before = linkKindOf(draft.links[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    test::drainEvents();

    EXPECT_NE(linkKindOf(draft.links[1]), before);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("link-kind-1"));
    auto* choice = qobject_cast<QComboBox*>(focused);
    ASSERT_TRUE(choice);
    EXPECT_EQ(static_cast<PassLinkKind>(choice->currentData().toInt()), linkKindOf(draft.links[1]));
}

TEST(DesignerRowsKeepFocus, ChoosingASignUpLookFromTheKeyboardKeepsTheFocusOnItsCard)
{
    TemplateDraft draft = DesignerController::initialDraft();
    std::unique_ptr<DesignerEnrollStep> step;
    step = std::make_unique<DesignerEnrollStep>(draft, [&](TemplateDraft next) {
        draft = next;
        step->showDraft(draft);
    });
    step->resize(680, 900);
    step->show();
    step->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(step.get()));
    test::drainEvents();

    ASSERT_TRUE(test::tabTo(step.get(), QStringLiteral("enroll-preset-dark")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();

    EXPECT_EQ(draft.enrollPresetId, QStringLiteral("dark"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("enroll-preset-dark"));
}

} // namespace
} // namespace merovin
