/*
 * Checks that operating a control from the keyboard, or new data arriving, does not take the
 * keyboard focus away from where the user was. The pattern is to show a page as the active window,
 * tab to a control by its object name, press Space or deliver new inputs, and then look at the
 * focus widget again. Most tests hold the control in a QPointer, which turns null if the widget is
 * deleted, so they tell a kept widget from one rebuilt under the same name. The link test compares
 * names only.
 */
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/ai/ai_preview_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_source_step.h"
#include "app/screens/mobile/template_wizard/pages/basics_step.h"
#include "app/screens/mobile/template_wizard/pages/design_step.h"
#include "app/screens/mobile/template_wizard/pages/enroll_method_step.h"
#include "app/screens/mobile/template_wizard/pages/links_step.h"
#include "app/screens/mobile/template_wizard/pages/type_step.h"
#include "app/screens/mobile/template_wizard/widgets/image_chooser_sheet.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "platform/async/completion.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

TEST(WizardRowsKeepFocus, ChangingALinksKindFromTheKeyboardKeepsTheFocusOnItsChip)
{
    std::vector<WizardLink> links =
        addWizardLink(addWizardLink({}, QStringLiteral("https://kavana.hr")), QStringLiteral("+385 91 000 0001"));
    std::vector<WizardLink> reported;
    // The builder returns a bare pointer to a page without a parent, so the unique_ptr takes
    // ownership. The callback overwrites the list, so reported holds the latest state only.
    std::unique_ptr<QWidget> page(buildLinksStep(links, [&](std::vector<WizardLink> next) { reported = next; }));
    page->resize(420, 860);
    page->show();
    page->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus cannot be examined before this.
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
    // Only the name is compared, so the page may build the row again as long as the focus ends on
    // the chip with the same index.
    EXPECT_EQ(focused->objectName(), QStringLiteral("link-chip-1"));

    // Again from where the focus is now: the next kind, the focus still there.
    QTest::keyClick(focused, Qt::Key_Space);
    test::drainEvents();
    // The expected kind is worked out by cycling the original list twice at index 1. This shows
    // that the second press continued from the first result instead of starting again from the
    // initial links.
    EXPECT_EQ(linkKindOf(reported[1]), linkKindOf(cycleWizardLinkKind(cycleWizardLinkKind(links, 1), 1)[1]));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("link-chip-1"));
}

// Shows the page as an active window of a phone's size.
void showActive(QWidget* page)
{
    page->resize(420, 860);
    page->show();
    page->activateWindow();
    // On failure this returns to the calling test, which then goes on with a window that is not
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    test::drainEvents();
}

TEST(WizardRowsKeepFocus, AChoiceMadeFromTheKeyboardKeepsTheFocusOnItsControl)
{
    struct Case {
        const char* name;
        // A factory rather than a finished page, because each page works on the controller made
        // for its own case. The caller owns the returned widget.
        std::function<QWidget*(WizardController&)> page;
        QString control;
        std::function<bool(const TemplateDraft&)> chosen;
    };
    const QList<Case> cases = {
        {"the points type card", [](WizardController& w) -> QWidget* { return new TypeStep(w); },
         QStringLiteral("subtype-card-points"),
         [](const TemplateDraft& d) { return d.subtype == LoyaltySubtype::points; }},
        {"the Code 128 card", [](WizardController& w) -> QWidget* { return new BasicsStep(w); },
         QStringLiteral("barcode-card-code128"), [](const TemplateDraft& d) { return d.barcodeType == "code128"; }},
        // The unlock card also brings its warning in below it.
        {"the unlock card", [](WizardController& w) -> QWidget* { return new BasicsStep(w); },
         QStringLiteral("access-card-unlock"), [](const TemplateDraft& d) { return d.requireAuthentication; }},
        {"the QR sign-up card", [](WizardController& w) -> QWidget* { return new EnrollMethodStep(w); },
         QStringLiteral("enroll-method-qr"),
         [](const TemplateDraft& d) { return d.enrollMethod == EnrollMethod::qrCode; }},
        {"one stamp more",
         [](WizardController& w) -> QWidget* {
             w.chooseManualDesign();
             // Starts from a stamp card with 5 stamps, so one press on plus must give 6. The draft
             // is prepared before the page is built and thus is what the page first shows.
             w.setDraft(withStampCount(w.draft().copyWith({.subtype = LoyaltySubtype::stamps}), 5));
             return new DesignStep(w, DesignStepInputs{});
         },
         QStringLiteral("stamp-count-plus"), [](const TemplateDraft& d) { return d.stampCount == 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the page, so the page, which was given a reference to it, is destroyed
        // first.
        WizardController wizard(WizardControllerInputs{false, std::nullopt, {}});
        std::unique_ptr<QWidget> page(c.page(wizard));
        showActive(page.get());
        // The choice must not be in place yet; otherwise the check after the key press would pass
        // even if the press did nothing.
        ASSERT_FALSE(c.chosen(wizard.draft()));

        ASSERT_TRUE(test::tabTo(page.get(), c.control));
        const QPointer<QWidget> control = QApplication::focusWidget();
        QTest::keyClick(control.data(), Qt::Key_Space);
        test::drainEvents(4);

        EXPECT_TRUE(c.chosen(wizard.draft()));
        // The same widget has to survive. A copy with the same name and the focus would still fail
        // here.
        EXPECT_FALSE(control.isNull()) << "the control was built again";
        EXPECT_EQ(QApplication::focusWidget(), control.data());
    }
}

TEST(WizardRowsKeepFocus, AnotherWalletChosenOnThePreviewKeepsTheFocusOnItsSegment)
{
    AiPreviewStep step(TemplateDraft(), PassDepictionSources(), {}, nullptr);
    showActive(&step);
    ASSERT_TRUE(test::tabTo(&step, QStringLiteral("segment-1"))); // Google, the first segment one can choose
    const QPointer<QWidget> google = QApplication::focusWidget();
    QTest::keyClick(google.data(), Qt::Key_Space);
    test::drainEvents(4);

    EXPECT_EQ(step.face(), PassFace::google);
    // Checked before the pointer is used again: the Backtab below is sent to this very widget.
    ASSERT_FALSE(google.isNull());
    EXPECT_EQ(QApplication::focusWidget(), google.data());
    EXPECT_FALSE(step.findChild<QWidget*>(QStringLiteral("poster-picker"))->isVisible());
    // Back from there to Apple, which one can choose now.
    QTest::keyClick(google.data(), Qt::Key_Backtab);
    test::drainEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("segment-0"));
}

TEST(WizardRowsKeepFocus, ConnectionsLoadedAgainKeepTheFocusOnTheirRow)
{
    MetaConnection facebook;
    facebook.provider = QStringLiteral("facebook");
    facebook.configured = true;
    facebook.connected = true;
    facebook.accountName = QStringLiteral("Kava Bar");
    facebook.pages = {{QStringLiteral("page-1"), QStringLiteral("Page 1"), {}, {}}};
    // Kept so that the same inputs can be delivered a second time, as when a reload brings nothing
    // new.
    const AiSourceStep::Inputs inputs{{{QStringLiteral("facebook"), facebook}}, false};
    AiSourceStep::Actions actions;
    actions.useSource = [](AiDraftSource) {};
    AiSourceStep step(QString(), inputs, actions, nullptr, AvatarFetch());
    showActive(&step);
    ASSERT_TRUE(test::tabTo(&step, QStringLiteral("ai-connection-surface")));
    const QPointer<QWidget> row = QApplication::focusWidget();

    // An update with equal content must keep the existing row widget, not replace it with an
    // identical one.
    step.update(inputs);
    test::drainEvents();
    ASSERT_FALSE(row.isNull());
    EXPECT_EQ(QApplication::focusWidget(), row.data());
}

TEST(WizardRowsKeepFocus, TheLibraryArrivingKeepsTheFocusOnTheBuiltInTile)
{
    // Left incomplete at first, so the sheet opens with its built-in tiles while the library is
    // still awaited.
    Completion<std::vector<TemplateAsset>> library;
    ImageChooserInputs inputs;
    inputs.kind = QStringLiteral("banner");
    inputs.builtIns = builtInChoices(QStringLiteral("https://files.test/hero.png"));
    // The lambda holds a copy of the completion, and both refer to the same pending result:
    // completing the outer one below releases this wait.
    inputs.assets = [library](QString) -> QCoro::Task<std::vector<TemplateAsset>> {
        std::vector<TemplateAsset> assets = co_await library.wait();
        co_return assets;
    };
    ImageChooserSheet sheet(inputs);
    showActive(&sheet);
    ASSERT_TRUE(test::tabTo(&sheet, QStringLiteral("chooser-tile-banner-merovin-default")));
    const QPointer<QWidget> tile = QApplication::focusWidget();

    // The assets arrive only after the built-in tile has the focus, which is the moment under
    // test.
    library.complete({TemplateAsset{QStringLiteral("sea"), QStringLiteral("https://files.test/sea.png"), {}}});
    test::drainEvents();
    // Proves that the new tile was really added. Without it, the focus checks could pass simply
    // because the sheet had not changed.
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("chooser-tile-banner-sea")), nullptr);
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(QApplication::focusWidget(), tile.data());
}

} // namespace
} // namespace merovin
