/*
 * Lays out the desktop language page, a confirm sheet and a toast with Dutch texts and checks that
 * they fit. The locale is set in SetUp before anything is built, and the expected wording comes
 * from the "nl" catalogue. Helpers inherited from the fixture's base build the windows, save them
 * under the given names and look for cut labels.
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

// Screens in Dutch, whose compounds run wider than the English words: no label is cut.
class DutchScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"nl"}); }
};

TEST_F(DutchScreens, LanguageSettingsShowTheDutchTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_nl");
    const auto nl = lookupAppLocalizations({"nl"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), nl->language());
    // The row's object name ends in the language code, which must match the one chosen in SetUp.
    auto* row = page->findChild<QPushButton*>("language-row-nl");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QStringLiteral("Nederlands"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(DutchScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto nl = lookupAppLocalizations({"nl"});
    auto window = pageWindow(nl->membershipPlans(), nl->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), nl->delete_(), MerovinIcon::filled("delete"),
        nl->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Jaarabonnement met onbeperkte toegang")),
        []() -> QCoro::Task<bool> { co_return true; }, nl->deleteMembershipPlan());
    // Saving comes before the checks, which do not stop the test, so the image is there to look at
    // when one of them fails.
    save(window.get(), "confirm_sheet_nl");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), nl->editMemberCancel()));

    // These texts include two passed as the toast's messages, so its fit is judged with real
    // sentences.
    expectToastFits(nl->passes(), nl->noPasses(), nl->successfullyCheckedOutAsEmployee(),
                    nl->passExpiryExtendedByFreeze(), "toast_nl");
}

} // namespace
} // namespace merovin
