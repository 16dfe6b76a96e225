/*
 * Checks Slovenian on the desktop language settings page, on a delete confirmation and on toast
 * texts. The fixture sets the locale ahead of each body, and each test then looks up the same
 * catalogue to know what the widgets should say. Renders are saved along the way, and the fit
 * checks measure the widgets as they were laid out, so a longer translation can fail a test
 * without any code change.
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

// Screens in Slovenian, whose failure and progress texts run longer than the English ones: no label is cut.
class SlovenianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"sl"}); }
};

TEST_F(SlovenianScreens, LanguageSettingsShowTheSlovenianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_sl");
    const auto sl = lookupAppLocalizations({"sl"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), sl->language());
    auto* row = page->findChild<QPushButton*>("language-row-sl");
    // A missing row ends the test here, because the next lines dereference the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Slovenščina"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(SlovenianScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto sl = lookupAppLocalizations({"sl"});
    auto window = pageWindow(sl->membershipPlans(), sl->noMembershipPlansFound());
    // The delete action just answers true, so nothing is deleted. The sheet opens on the page
    // inside the window, which is why its buttons are later searched from the window down.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), sl->delete_(), MerovinIcon::filled("delete"),
        sl->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Letna karta z neomejenim dostopom")),
        []() -> QCoro::Task<bool> { co_return true; }, sl->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_sl");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), sl->editMemberCancel()));

    expectToastFits(sl->passes(), sl->noPasses(), sl->successfullyCheckedOutAsEmployee(),
                    sl->passExpiryExtendedByFreeze(), "toast_sl");
}

} // namespace
} // namespace merovin
