#include "app/design/widgets/merovin_buttons.h"

#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_palette.h"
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
