/*
 * Checks the right-to-left side of the interface with Urdu: the mobile language screen, the
 * desktop language page, a delete confirmation and a toast. The fixture sets the locale first, and
 * the widgets must take both their texts and their direction from it. Besides the fit checks,
 * positions are compared, because a widget can report the right direction while its contents still
 * stand on the wrong side.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in Urdu: right to left, Latin names inside Urdu sentences, and no label cut.
class UrduScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ur"}); }
};

TEST_F(UrduScreens, LanguageSettingsReadRightToLeft)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    // The theme and the localization scope are put on the root before the screen is created under
    // it, so the screen finds both while it builds.
    new LocalizationScope(&root, &provider_);
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    screen->resize(root.size());
    root.show();
    save(&root, "language_settings_ur");
    const auto ur = lookupAppLocalizations({"ur"});
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen->findChild<QLabel*>("language-settings-title")->text(), ur->language());
    // The rows start at the right edge.
    auto* row = screen->findChild<QPushButton*>("language-row-ur");
    ASSERT_NE(row, nullptr);
    auto* label = row->findChild<QLabel*>("language-row-label");
    // This asks that the label's right edge lies past the middle of the row. In a row 360 wide
    // with a label 60 wide, x must be above 120; a label starting at 16 on the left would fail.
    EXPECT_GT(label->mapTo(row, QPoint(0, 0)).x(), row->width() / 2 - label->width());
    expectNoClippedLabel(screen);
}

TEST_F(UrduScreens, DesktopLanguagePageFitsTheUrduTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_desktop_ur");
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    expectNoClippedLabel(page);
}

TEST_F(UrduScreens, KitSheetAndToastReadRightToLeft)
{
    setMerovinToastTiming({0});
    const auto ur = lookupAppLocalizations({"ur"});
    auto window = pageWindow(ur->membershipPlans(), ur->noMembershipPlansFound());
    ASSERT_EQ(window->layoutDirection(), Qt::RightToLeft);

    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ur->delete_(), MerovinIcon::filled("delete"),
        ur->deleteMembershipPlanConfirmation(QStringLiteral("Gold Club 2026")),
        []() -> QCoro::Task<bool> { co_return true; }, ur->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_ur");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's cancel button reads the catalogue; in right-to-left order it stands right of the confirm button.
    MerovinButton* cancel = nullptr;
    MerovinButton* confirm = nullptr;
    for (auto* button : window->findChildren<MerovinButton*>()) {
        if (button->label() == ur->cancel())
            cancel = button;
        if (button->label() == ur->delete_())
            confirm = button;
    }
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    // Both corners are mapped to the window, so the x values share one origin whatever parents the
    // buttons have.
    EXPECT_GT(cancel->mapTo(window.get(), QPoint(0, 0)).x(), confirm->mapTo(window.get(), QPoint(0, 0)).x());

    expectToastFits(ur->passes(), ur->noPasses(), ur->passRenewed(),
                    ur->readerAppleSlotsExcluded(QStringLiteral("Coffee Club")), "toast_ur");
}

} // namespace
} // namespace merovin
