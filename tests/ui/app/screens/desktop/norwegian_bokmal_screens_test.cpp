/*
 * Checks the Norwegian Bokmål interface on the language settings page, on a membership plans page
 * with its delete sheet, and on a toast. The locale chosen in SetUp drives the widgets, while the
 * tests fetch the catalogue for the same code themselves and compare the two. The second test also
 * measures the buttons against their labels, as a separate check from the one for clipped labels.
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

// Screens in Norwegian Bokmål, whose long compounds run wider than the English words: no label is cut.
class NorwegianBokmalScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"nb"}); }
};

TEST_F(NorwegianBokmalScreens, LanguageSettingsShowTheNorwegianBokmalTexts)
{
    // The widget lives on the stack, so it is destroyed when the test returns, including the early
    // return of the ASSERT.
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_nb");
    const auto nb = lookupAppLocalizations({"nb"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), nb->language());
    auto* row = page->findChild<QPushButton*>("language-row-nb");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Norsk bokmål"));
    // Qt reports a widget as visible only when its ancestors are shown too, so this also needs the
    // page to be on screen.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(NorwegianBokmalScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto nb = lookupAppLocalizations({"nb"});
    auto window = pageWindow(nb->membershipPlans(), nb->noMembershipPlansFound());
    // The result is held in a variable so that it lives through the checks below; being declared
    // after window, it is destroyed before it.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), nb->delete_(), MerovinIcon::filled("delete"),
        nb->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Årskort med fri tilgang")),
        []() -> QCoro::Task<bool> { co_return true; }, nb->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_nb");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), nb->editMemberCancel()));

    expectToastFits(nb->passes(), nb->noPasses(), nb->successfullyCheckedOutAsEmployee(),
                    nb->passExpiryExtendedByFreeze(), "toast_nb");
}

} // namespace
} // namespace merovin
