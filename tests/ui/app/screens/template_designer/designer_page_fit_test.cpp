/*
 * Opens the whole designer page in a window, walks through its steps and checks at each stop that
 * the page covers the window and no shown control is cut off. expectFits does this by comparing
 * the page's rectangle with the window's and expecting an empty list from controlsOutside, whose
 * entries name the controls that stick out. When the page closes, the task scope puts the outcome
 * into closedWith_. One separate test checks the room given to the turning mark in the AI panel.
 */
#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/template_designer/ai/designer_ai_generating_panel.h"
#include "app/screens/template_designer/open_template_designer.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "tests/support/event_pump.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Chooses the widgets a user acts on. Labels and containers are left out, so plain decoration may
// run past an edge without failing the test.
bool isControl(QWidget* widget)
{
    return dynamic_cast<MerovinTapTarget*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr ||
           qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr;
}

// The innermost scroll area viewport around the widget inside `page`, else the page.
QWidget* clipOf(QWidget* widget, QWidget* page)
{
    // Starts at the parent, so a widget is measured against the area around it. The viewport is
    // returned because the content inside it may be larger than the part that shows.
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != page; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            return area->viewport();
        }
    }
    return page;
}

// The controls shown on the page that do not lie wholly inside their visible width (and, outside a scroll
// area, inside the page's height).
QStringList controlsOutside(QWidget* page)
{
    QStringList outside;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!isControl(widget) || !widget->isVisibleTo(page) || widget->rect().isEmpty()) {
            continue;
        }
        QWidget* clip = clipOf(widget, page);
        const QRect at(widget->mapTo(clip, QPoint(0, 0)), widget->size());
        // QRect::right() is left + width - 1. A control 100 wide at 0 in a clip 100 wide ends at
        // 99 and fits; at 1 it ends at 100 and is reported.
        const bool sideways = at.left() < 0 || at.right() >= clip->width();
        // Height counts only outside scroll areas, because content below the edge of one can be
        // scrolled into view.
        const bool below = clip == page && (at.top() < 0 || at.bottom() >= page->height());
        if (sideways || below) {
            outside.append(widget->objectName() + QStringLiteral("@") + QString::number(at.left()) +
                           QStringLiteral(",") + QString::number(at.right()));
        }
    }
    // A visible horizontal bar means the content is too wide, even if what sticks out is not a
    // control and the loop above passed it over.
    for (auto* area : page->findChildren<QScrollArea*>()) {
        if (area->isVisibleTo(page) && area->horizontalScrollBar()->isVisible()) {
            outside.append(QStringLiteral("horizontal scroll bar of ") + area->objectName());
        }
    }
    return outside;
}

struct WindowSize {
    int width;
    int height;
};

// The designer opened the way the template screens open it, in a window of the default and of the
// minimum size.
class DesignerPageFitTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        window_.resize(GetParam().width, GetParam().height);
        window_.show();
        DesignerScreenInputs inputs;
        inputs.ai.services.ai = std::make_shared<AiTemplateService>(nullptr);
        inputs.ai.services.meta = std::make_shared<MetaConnectionService>(
            AuthedHttp::owner(QStringLiteral("key"), std::make_shared<HttpClient>()),
            [](QUrl, QString) -> QCoro::Task<std::optional<QUrl>> { co_return std::nullopt; });
        // Runs the page as a task. closedWith_ stays empty while the page is open and becomes
        // "none" if it closes without an id, so the two cases can be told apart.
        scope_.start([this, inputs] { return openTemplateDesignerPage(&window_, inputs); },
                     [this](std::optional<QString> id) { closedWith_ = id.value_or(QStringLiteral("none")); });
        test::drainEvents();
    }

    QWidget* page() const { return window_.findChild<QWidget*>(QStringLiteral("template-designer")); }
    // Several widgets can share a key, with some of them hidden; findChild might return a hidden
    // one, so the visible match is looked for.
    QWidget* find(const QString& key) const
    {
        for (QWidget* widget : window_.findChildren<QWidget*>(key)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    void click(const QString& key)
    {
        test::drainEvents();
        QWidget* widget = find(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_FALSE(widget->rect().isEmpty()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::drainEvents();
    }
    void type(const QString& key, const QString& text)
    {
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        ASSERT_NE(field, nullptr) << key.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        QTest::keyClicks(editor, text);
        // Return enters the text and leaves the box ready for more, which is why the links step
        // can call this twice in a row on the same key.
        QTest::keyClick(editor, Qt::Key_Return);
        test::drainEvents();
    }
    void expectFits(const char* where)
    {
        test::drainEvents();
        ASSERT_NE(page(), nullptr);
        // Mapped to the window so that the position is compared as well as the size.
        EXPECT_EQ(QRect(page()->mapTo(&window_, QPoint(0, 0)), page()->size()), window_.rect()) << where;
        EXPECT_EQ(controlsOutside(page()), QStringList()) << where;
    }

    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    QWidget window_;
    std::optional<QString> closedWith_;
    // Declared last and so destroyed first, while window_ and closedWith_, which its task uses,
    // still exist.
    TaskScope scope_{&window_};
};

TEST_P(DesignerPageFitTest, TheDesignerFillsTheWindowAndEveryStepKeepsItsControlsInsideIt)
{
    expectFits("setup");
    click("designer-next");
    // Looks at the AI source page and goes back without generating anything, then carries on by
    // the manual way.
    click("design-with-ai-button");
    expectFits("AI source");
    click("ai-back");
    click("design-manually-button");
    // One more tier makes the page fuller before it is measured.
    click("reward-tier-add");
    expectFits("design");
    click("designer-next");
    type("link-input", "cafe-nord.example");
    type("link-input", "+33 1 42 60 00 00");
    expectFits("links");
    click("designer-next");
    expectFits("sign-up");
    click("designer-next");
    expectFits("location");
    click("designer-next");
    expectFits("review");

    // The window grows and shrinks with the page in it.
    window_.resize(GetParam().width + 100, GetParam().height + 50);
    expectFits("resized");
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_Escape);
    test::drainEvents();
    // Edited: leaving asks first.
    EXPECT_FALSE(closedWith_);
}

TEST_P(DesignerPageFitTest, AnUnchangedDesignerClosesAndTakesItsPageAway)
{
    click("designer-close");
    test::drainEvents();
    // With nothing edited there is no question: the task ends without an id and the page is
    // removed from the window.
    EXPECT_EQ(closedWith_, QStringLiteral("none"));
    EXPECT_EQ(page(), nullptr);
}

// Each TEST_P above runs once per size, so the two tests make four runs.
INSTANTIATE_TEST_SUITE_P(DefaultAndMinimumWindow, DesignerPageFitTest,
                         ::testing::Values(WindowSize{1180, 820}, WindowSize{800, 600}));

TEST(DesignerAiGeneratingPanelTest, TheTurningMarkHasRoomForItsRingAndGlow)
{
    DesignerAiGeneratingPanel panel({}, std::nullopt, [] {});
    panel.resize(1180, 700);
    panel.show();
    test::drainEvents();
    auto* mark = panel.findChild<QWidget*>(QStringLiteral("ai-generating-mark"));
    ASSERT_NE(mark, nullptr);
    // int() drops any fraction, so a metric of 96.5 would ask for at least 96 pixels.
    EXPECT_GE(mark->width(), int(kWizardVisualsMetrics.aiMark));
    EXPECT_GE(mark->height(), int(kWizardVisualsMetrics.aiMark));
}

} // namespace
} // namespace merovin
