/*
 * Checks that the Croatian texts appear on the desktop language page and fit there, and that they
 * fit in a confirm sheet and a toast. Each test runs with the locale SetUp has chosen and looks up
 * the "hr" catalogue for the expected wording.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in Croatian, whose texts run longer than English and use č, ć, đ, š and ž: nothing is cut.
class CroatianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"hr"}); }
};

TEST_F(CroatianScreens, LanguageSettingsShowCroatianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {1000, 700}, "language_settings_hr");
    const auto hr = lookupAppLocalizations({"hr"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), hr->language());
    // The search starts at root, not at the page, so labels outside the page would be checked too.
    expectNoClippedLabel(&root);
}

TEST_F(CroatianScreens, KitSheetAndToastFitTheirCroatianTexts)
{
    setMerovinToastTiming({0});
    const auto hr = lookupAppLocalizations({"hr"});
    auto window = pageWindow(hr->membershipPlans(), hr->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), hr->delete_(), MerovinIcon::filled("delete"),
        hr->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Godišnja članarina Premium")),
        []() -> QCoro::Task<bool> { co_return true; }, hr->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_hr");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The expected text comes from the catalogue, not from a literal, so a reworded translation
    // needs no change here.
    EXPECT_TRUE(hasButtonLabelled(window.get(), hr->cancel()));

    // The toast check comes last, after the sheet's window has been inspected.
    expectToastFits(hr->passes(), hr->noPasses(), hr->successfullyCheckedOutAsEmployee(),
                    hr->passExpiryExtendedByFreeze(), "toast_hr");
}

} // namespace
} // namespace merovin
