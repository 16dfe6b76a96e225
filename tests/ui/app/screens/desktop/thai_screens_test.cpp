/*
 * Checks that Thai texts appear and fit on the desktop language settings page, in a delete
 * confirmation and in a toast. The fixture chooses the locale before each body, then the test
 * builds the widgets and compares them with the catalogue for the same language. The plan name in
 * the confirmation is one long run without spaces, so a line break cannot rely on blanks between
 * its words.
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

// Screens in Thai, whose words run together without spaces and whose marks stack above and below the line.
class ThaiScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"th"}); }
};

TEST_F(ThaiScreens, LanguageSettingsShowTheThaiTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_th");
    const auto th = lookupAppLocalizations({"th"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), th->language());
    auto* row = page->findChild<QPushButton*>("language-row-th");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"ไทย"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(ThaiScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto th = lookupAppLocalizations({"th"});
    auto window = pageWindow(th->membershipPlans(), th->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), th->delete_(), MerovinIcon::filled("delete"),
        th->deleteMembershipPlanConfirmation(QString::fromUtf16(u"สมาชิกรายปีเข้าใช้ไม่จำกัด")),
        []() -> QCoro::Task<bool> { co_return true; }, th->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_th");
    // Searching from the window down covers both the sheet and the page behind it, since the
    // sheet's buttons are found under the same window.
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), th->editMemberCancel()));

    expectToastFits(th->passes(), th->noPasses(), th->successfullyCheckedOutAsEmployee(),
                    th->passExpiryExtendedByFreeze(), "toast_th");
}

} // namespace
} // namespace merovin
