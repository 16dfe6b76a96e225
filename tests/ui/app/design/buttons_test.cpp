/*
 * Checks push buttons and icon buttons in two ways: as shown widgets that take synthetic clicks,
 * and through the style functions that turn a set of control states into colours. The widget tests
 * put their buttons under `content_` from the shared fixture, act on them, then read back state,
 * colours or paint counts. An empty callback is the common thread: it makes a button inactive,
 * takes it out of the focus order and fades it.
 */
#include "app/design/widgets/merovin_buttons.h"

#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "kit_fixture.h"

using namespace merovin;

using ButtonTest = KitWindow;

TEST_F(ButtonTest, WithoutCallbackIsDisabledAndIgnoresClicks)
{
    auto* button =
        new MerovinButton("Save", {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, content_);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isActive());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->currentBackground(), palette::withOpacity(palette::kFilled, 0.35));
}

TEST_F(ButtonTest, ClickCallsOnPressedUnlessBusy)
{
    int presses = 0;
    auto* button = new MerovinButton(
        "Save", [&] { ++presses; }, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, content_);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // Being busy blocks the press without removing the callback, so the count stays at 1 after the
    // second click. The button reports the disabled state but keeps its label.
    button->setBusy(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->states() & MerovinControlState::disabled);
    EXPECT_EQ(button->label(), "Save");
}

TEST_F(ButtonTest, IconButtonWithoutActionIsDimmed)
{
    auto* button = new MerovinIconButton(MerovinIcon::filled("add"), "Add", {}, false, false, content_);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->enabledForPress());
    EXPECT_EQ(button->iconColor(), palette::withOpacity(palette::kSecondary, 0.45));
    EXPECT_EQ(button->toolTip(), "Add");
}

TEST(ButtonStyleTest, PrimaryAndDestructiveBackgroundsFollowStates)
{
    using S = MerovinControlState;
    // States can be combined, and disabled must win over hovered and pressed, giving the fill at
    // 0.35 opacity. In the same way pressed wins over hovered below.
    const QColor disabled = filledBackground(MerovinControlStates(S::disabled) | S::hovered | S::pressed);
    EXPECT_EQ(disabled, palette::withOpacity(palette::kFilled, 0.35));
    EXPECT_EQ(filledBackground(MerovinControlStates(S::pressed) | S::hovered), palette::color(palette::kFilledPressed));
    EXPECT_EQ(filledBackground(S::focused), palette::color(palette::kFilledHover));
    const auto destructive = merovinDestructiveButtonStyle();
    EXPECT_EQ(destructive.background(S::none), palette::color(palette::kError));
    EXPECT_EQ(destructive.background(S::pressed), palette::lerp(palette::kError, palette::kBlack, 0.15));
    const auto outlined = merovinOutlinedButtonTheme();
    EXPECT_EQ(outlined.border(S::disabled)->color, palette::color(palette::kLine));
    EXPECT_EQ(outlined.border(S::none)->color, palette::color(palette::kStrongLine));
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget. Returning true would swallow the paint,
    // and the count would no longer describe normal drawing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace

TEST_F(ButtonTest, ShownButtonStopsPaintingWhenNothingChanges)
{
    struct Case {
        const char* name;
        MerovinButton::Variant variant;
        bool pressable;
        MerovinIcon icon;
    };
    const Case cases[] = {
        {"primary", MerovinButton::Variant::primary, true, {}},
        {"disabled text", MerovinButton::Variant::text, false, {}},
        {"secondary with icon", MerovinButton::Variant::secondary, true, MerovinIcon::filled("add")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new MerovinButton("Retry", c.pressable ? std::function<void()>([] {}) : std::function<void()>(),
                                         c.variant, MerovinButtonSize::regular, c.icon, false, content_);
        button->show();
        // The paints caused by showing the button are let through before the counter is installed,
        // so they don't count towards the limit.
        test::drainEvents(3);
        PaintCounter counter;
        button->installEventFilter(&counter);
        for (QObject* child : button->children()) {
            child->installEventFilter(&counter);
        }
        // One repaint is requested on purpose: the lower bound then proves that the filter sees
        // paints. A button that asked for a new paint from within each paint would pass the upper
        // bound of 4 during the ten turns.
        button->update();
        for (int turn = 0; turn < 10; ++turn) {
            test::drainEvents(1);
            QTest::qWait(5);
        }
        EXPECT_GE(counter.paints, 1);
        EXPECT_LE(counter.paints, 4);
        delete button;
    }
}

TEST_F(ButtonTest, LabelColourFollowsEnabledStateWithoutAPaint)
{
    auto* button = MerovinButton::text("Retry", [] {});
    button->setParent(content_);
    button->show();
    test::drainEvents(2);
    auto* label = button->findChild<MerovinText*>();
    ASSERT_NE(label, nullptr);
    const QColor enabled = label->color();
    // No events are processed between the change and the check, so the label's colour has to be
    // updated inside the setter rather than in a later paint event.
    button->setOnPressed({});
    EXPECT_LT(label->color().alphaF(), enabled.alphaF());
    button->setOnPressed([] {});
    EXPECT_EQ(label->color(), enabled);
    button->setEnabled(false);
    EXPECT_LT(label->color().alphaF(), enabled.alphaF());
    button->setEnabled(true);
    // The override is set once the button is enabled again, so the label must show it exactly,
    // without any fading.
    button->setForegroundOverride(QColor(Qt::red));
    EXPECT_EQ(label->color(), QColor(Qt::red));
}
