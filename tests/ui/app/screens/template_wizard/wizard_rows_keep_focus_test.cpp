#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/pages/links_step.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

TEST(WizardRowsKeepFocus, ChangingALinksKindFromTheKeyboardKeepsTheFocusOnItsChip)
{
    std::vector<WizardLink> links =
        addWizardLink(addWizardLink({}, QStringLiteral("https://kavana.hr")), QStringLiteral("+385 91 000 0001"));
    std::vector<WizardLink> reported;
    std::unique_ptr<QWidget> page(buildLinksStep(links, [&](std::vector<WizardLink> next) { reported = next; }));
    page->resize(420, 860);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    test::drainEvents();

    ASSERT_TRUE(test::tabTo(page.get(), QStringLiteral("link-chip-1")));
    const QPointer<QWidget> chip = QApplication::focusWidget();
    QTest::keyClick(chip.data(), Qt::Key_Space);
    test::drainEvents();

    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(linkKindOf(reported[1]), linkKindOf(links[1]));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("link-chip-1"));

    // Again from where the focus is now: the next kind, the focus still there.
    QTest::keyClick(focused, Qt::Key_Space);
    test::drainEvents();
    EXPECT_EQ(linkKindOf(reported[1]), linkKindOf(cycleWizardLinkKind(cycleWizardLinkKind(links, 1), 1)[1]));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("link-chip-1"));
}

} // namespace
} // namespace merovin
