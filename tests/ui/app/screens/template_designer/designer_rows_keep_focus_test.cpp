/*
 * Drives designer widgets with key presses and checks that keyboard focus stays on the same named
 * control when the widget redraws itself. A test reaches the control with Tab, presses a key, lets
 * events drain and compares the focused object's name. Where work is asynchronous, a fake clock
 * holds it half done, so the busy state and the finished state can both be checked. The window has
 * to be active before focus is read, because Qt reports no focus widget for an inactive
 * application.
 */
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/ai/designer_ai_source_panel.h"
#include "app/screens/template_designer/designer_controller.h"
#include "app/screens/template_designer/images/designer_image_chooser.h"
#include "app/screens/template_designer/steps/designer_design_step.h"
#include "app/screens/template_designer/steps/designer_enroll_step.h"
#include "app/screens/template_designer/steps/designer_links_step.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

// A failed ASSERT here leaves only this helper, not the calling test, which then carries on with
// an inactive window. The final drain lets work started by showing the widget run before the first
// Tab.
void showActive(QWidget* window, QSize size)
{
    window->resize(size);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    test::drainEvents();
}

// Gives an empty name when nothing has focus, so a lost focus shows up as a failed comparison
// instead of a null dereference.
QString focusedName()
{
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName() : QString();
}

// Encodes a small picture in memory, so the logo test has real PNG bytes to hand over without
// needing a file on disk.
QByteArray png()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(DesignerRowsKeepFocus, ChangingALinksKindFromTheKeyboardKeepsTheFocusOnItsChoice)
{
    TemplateDraft draft;
    draft.links = addWizardLink(addWizardLink({}, QStringLiteral("https://kavana.hr")), QStringLiteral("Open daily"));
    // Declared before it is assigned because the callback captures it by reference. The pointer is
    // still null while the constructor runs, so the callback may only fire once make_unique has
    // returned. Feeding the changed draft back through showDraft is what makes the step redraw
    // under the focused control.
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
    // Up selects the previous entry of the combo box, so this works only while the second link's
    // kind is not the first entry. The EXPECT_NE below would catch that.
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
    // Space presses the focused card. The callback stores the new preset and redraws the step,
    // which is the moment the focus could be lost.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();

    EXPECT_EQ(draft.enrollPresetId, QStringLiteral("dark"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("enroll-preset-dark"));
}

TEST(DesignerRowsKeepFocus, UploadingALogoFromTheKeyboardKeepsTheFocusOnItsTile)
{
    // The clock and its override come first so that they are destroyed last, after the step whose
    // upload sleeps on them.
    FakeClock clock;
    ScopedClockOverride useClock(clock);
    TemplateDraft draft;
    DesignerDesignInputs inputs;
    inputs.manualChosen = true;
    std::unique_ptr<DesignerDesignStep> step;
    inputs.onArt = [&](DesignerArt art) { step->showArt(art); };
    inputs.images.pick = []() -> QCoro::Task<std::optional<DesignerPickedImage>> {
        std::optional<DesignerPickedImage> picked = DesignerPickedImage{png(), QStringLiteral("logo.png"), false};
        co_return picked;
    };
    // The upload stays pending until the test advances the fake clock by 1000 ms, which gives it
    // time to look at the tile while uploading() is true.
    inputs.images.upload = [](QByteArray, QString, QString) -> QCoro::Task<TemplateFile> {
        co_await Clock::instance().sleep(1000);
        TemplateFile file{QStringLiteral("file-1"), std::nullopt, QStringLiteral("https://files.test/logo")};
        co_return file;
    };
    step = std::make_unique<DesignerDesignStep>(
        draft,
        [&](TemplateDraft next) {
            draft = next;
            step->showDraft(draft);
        },
        inputs);
    showActive(step.get(), {680, 900});

    ASSERT_TRUE(test::tabTo(step.get(), QStringLiteral("picker-tile-logo")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    ASSERT_TRUE(step->uploading());
    EXPECT_EQ(focusedName(), QStringLiteral("picker-tile-logo"));

    clock.advance(1000);
    test::drainEvents();
    ASSERT_TRUE(draft.logo);
    EXPECT_FALSE(step->uploading());
    EXPECT_EQ(focusedName(), QStringLiteral("picker-tile-logo"));
}

// The chooser's tiles stay through what changes while it is open: the tile the keyboard is on keeps the focus.
TEST(DesignerRowsKeepFocus, TheImageChooserKeepsTheFocusOnItsTileAsItsGridChanges)
{
    const struct {
        const char* tile;
        bool press;
    } cases[] = {
        // Starting an upload turns its tile to the spinner.
        {"chooser-upload-tile-banner", true},
        // The built-in images arrive after the extra one.
        {"chooser-tile-banner-merovin-default", false},
    };
    // Every case gets its own clock and chooser, so neither inherits focus or a running upload. A
    // failed ASSERT ends the whole test, and the trace names the tile concerned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        FakeClock clock;
        ScopedClockOverride useClock(clock);
        DesignerChooserInputs inputs;
        inputs.kind = QStringLiteral("banner");
        inputs.extras.push_back({QStringLiteral("merovin-default"), QStringLiteral("https://assets.test/hero.png"),
                                 QStringLiteral("https://assets.test/hero.png")});
        inputs.services.assets = [](QString kind) -> QCoro::Task<std::vector<TemplateAsset>> {
            co_await Clock::instance().sleep(500);
            std::vector<TemplateAsset> found{{kind + "-a", "https://assets.test/" + kind + "-a.png", ""}};
            co_return found;
        };
        // Keeps the completion callback without calling it, so in the pressed case the upload is
        // still running when the built-in images arrive.
        std::function<void(std::optional<WizardImage>)> pending;
        inputs.upload = [&](std::function<void(std::optional<WizardImage>)> done) { pending = std::move(done); };
        DesignerImageChooser chooser(inputs);
        showActive(&chooser, {720, 520});

        ASSERT_TRUE(test::tabTo(&chooser, QString::fromLatin1(c.tile)));
        if (c.press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            test::drainEvents();
            EXPECT_TRUE(chooser.uploadRunning());
        }
        clock.advance(500);
        test::drainEvents();
        // Proves the grid really changed before focus is compared. The name joins the kind and the
        // asset id: for "banner" the service returns the id "banner-a", giving
        // "chooser-tile-banner-banner-a".
        ASSERT_TRUE(chooser.findChild<QWidget*>(QStringLiteral("chooser-tile-banner-banner-a")));
        EXPECT_EQ(focusedName(), QString::fromLatin1(c.tile));
    }
}

TEST(DesignerRowsKeepFocus, ConnectingASourceFromTheKeyboardKeepsTheFocusOnItsButton)
{
    FakeClock clock;
    ScopedClockOverride useClock(clock);
    MetaConnection instagram;
    instagram.provider = QStringLiteral("instagram");
    instagram.configured = true;
    DesignerAiSourcePanel::Inputs inputs;
    inputs.connections = {{QStringLiteral("instagram"), instagram}};
    DesignerAiSourcePanel::Actions actions;
    // Connecting lasts 1000 ms of fake time, so the button can be checked both during the attempt
    // and after it.
    actions.connect = [](AiDraftSource) -> QCoro::Task<> { co_await Clock::instance().sleep(1000); };
    DesignerAiSourcePanel panel(QString(), inputs, actions);
    showActive(&panel, {640, 700});

    ASSERT_TRUE(test::tabTo(&panel, QStringLiteral("ai-connect-instagram")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    ASSERT_EQ(panel.connecting(), AiDraftSource::instagram);
    EXPECT_EQ(focusedName(), QStringLiteral("ai-connect-instagram"));

    clock.advance(1000);
    test::drainEvents();
    // The optional is empty again once the sleep ends. The panel was given no new connection, so
    // the same connect button is expected to hold the focus.
    EXPECT_FALSE(panel.connecting());
    EXPECT_EQ(focusedName(), QStringLiteral("ai-connect-instagram"));
}

} // namespace
} // namespace merovin
