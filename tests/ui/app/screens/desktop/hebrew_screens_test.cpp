/*
 * Checks Hebrew on the narrow language screen, the desktop language page, a confirm sheet and a
 * toast, looking at mirrored positions as well as wording and fit. SetUp chooses the locale first,
 * and the direction then has to follow from it, as no test sets one itself. Positions are compared
 * after mapping to a common parent.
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

// Screens in Hebrew: right to left, Latin names inside Hebrew sentences, and no label cut.
class HebrewScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"he"}); }
};

TEST_F(HebrewScreens, LanguageSettingsReadRightToLeft)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    new LocalizationScope(&root, &provider_);
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    screen->resize(root.size());
    root.show();
    save(&root, "language_settings_he");
    const auto he = lookupAppLocalizations({"he"});
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen->findChild<QLabel*>("language-settings-title")->text(), he->language());
    auto* row = screen->findChild<QPushButton*>("language-row-he");
    ASSERT_NE(row, nullptr);
    auto* label = row->findChild<QLabel*>("language-row-label");
    // The label's right edge has to lie beyond the middle of the row. In a row 360 wide with a
    // label 80 wide the limit is 180 - 80 = 100, so a label at x = 16 fails and one at x = 264
    // passes.
    EXPECT_GT(label->mapTo(row, QPoint(0, 0)).x(), row->width() / 2 - label->width());
    expectNoClippedLabel(screen);
}

TEST_F(HebrewScreens, DesktopLanguagePageFitsTheHebrewTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_desktop_he");
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    expectNoClippedLabel(page);
}

TEST_F(HebrewScreens, KitSheetAndToastReadRightToLeft)
{
    setMerovinToastTiming({0});
    const auto he = lookupAppLocalizations({"he"});
    auto window = pageWindow(he->membershipPlans(), he->noMembershipPlansFound());
    // The button order checked below depends on this direction, so a wrong one ends the test at
    // once.
    ASSERT_EQ(window->layoutDirection(), Qt::RightToLeft);

    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), he->delete_(), MerovinIcon::filled("delete"),
        he->deleteMembershipPlanConfirmation(QStringLiteral("Gold Club 2026")),
        []() -> QCoro::Task<bool> { co_return true; }, he->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_he");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's cancel button reads the catalogue; in right-to-left order it stands right of the confirm button.
    MerovinButton* cancel = nullptr;
    MerovinButton* confirm = nullptr;
    // The order of findChildren() says nothing about the place on screen, so the two buttons are
    // picked by label and compared by position afterwards.
    for (auto* button : window->findChildren<MerovinButton*>()) {
        if (button->label() == he->cancel())
            cancel = button;
        if (button->label() == he->delete_())
            confirm = button;
    }
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_GT(cancel->mapTo(window.get(), QPoint(0, 0)).x(), confirm->mapTo(window.get(), QPoint(0, 0)).x());

    expectToastFits(he->passes(), he->noPasses(), he->passRenewed(),
                    he->readerAppleSlotsExcluded(QStringLiteral("Coffee Club")), "toast_he");
}

} // namespace
} // namespace merovin
