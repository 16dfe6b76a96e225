/*
 * Checks German texts on the desktop language page, in a confirm sheet and in a toast, with the
 * locale chosen in SetUp before any widget exists. The expected page title is read from the "de"
 * catalogue, and the sheet is filled from it.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in German, whose texts run longest: nothing is cut.
class GermanScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"de"}); }
};

TEST_F(GermanScreens, LanguageSettingsShowGermanTexts)
{
    QWidget root;
    // The page gets a window of 1000 by 700, and the fit is judged at that size only.
    auto* page = showDesktopLanguagePage(root, {1000, 700}, "language_settings_de");
    const auto de = lookupAppLocalizations({"de"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), de->language());
    expectNoClippedLabel(&root);
}

TEST_F(GermanScreens, KitSheetAndToastFitTheirGermanTexts)
{
    setMerovinToastTiming({0});
    const auto de = lookupAppLocalizations({"de"});
    auto window = pageWindow(de->membershipPlans(), de->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), de->delete_(), MerovinIcon::filled("delete"),
        de->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Jahresmitgliedschaft Premium")),
        []() -> QCoro::Task<bool> { co_return true; }, de->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_de");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // This is a literal, so it proves that the button is really in German; rewording the
    // translation means changing it here too.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"Abbrechen")));

    expectToastFits(de->passes(), de->noPasses(), de->successfullyCheckedOutAsEmployee(),
                    de->passExpiryExtendedByFreeze(), "toast_de");
}

} // namespace
} // namespace merovin
