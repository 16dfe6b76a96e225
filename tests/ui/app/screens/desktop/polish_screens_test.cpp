/*
 * Covers Polish texts on the language settings page, on a membership plans page with an open
 * delete sheet, and in a toast. GoogleTest builds a fresh fixture for each test, so SetUp selects
 * the locale again before the second one. Within a test the order is to build the widgets, save
 * the screen, then check the fit.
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

// Screens in Polish, whose words and inflections run wider than the English ones: no label is cut.
class PolishScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"pl"}); }
};

TEST_F(PolishScreens, LanguageSettingsShowThePolishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_pl");
    // Must name the same locale as SetUp; otherwise the title below would be compared with another
    // language's text.
    const auto pl = lookupAppLocalizations({"pl"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), pl->language());
    auto* row = page->findChild<QPushButton*>("language-row-pl");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Polski"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(PolishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto pl = lookupAppLocalizations({"pl"});
    auto window = pageWindow(pl->membershipPlans(), pl->noMembershipPlansFound());
    // findChild without a name takes the first MerovinPage below the window, which becomes the
    // page the sheet is opened on. The method is called delete_ because delete is a C++ keyword.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), pl->delete_(), MerovinIcon::filled("delete"),
        pl->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Karnet roczny z nieograniczonym dostępem")),
        []() -> QCoro::Task<bool> { co_return true; }, pl->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_pl");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), pl->editMemberCancel()));

    expectToastFits(pl->passes(), pl->noPasses(), pl->successfullyCheckedOutAsEmployee(),
                    pl->passExpiryExtendedByFreeze(), "toast_pl");
}

} // namespace
} // namespace merovin
