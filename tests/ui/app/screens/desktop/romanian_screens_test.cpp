/*
 * Verifies that Romanian texts appear and fit on the language settings page, in a delete sheet
 * over a membership plans page, and in a toast. The chosen locale reaches the widgets through the
 * fixture, and the tests read the matching catalogue directly for comparison. Wording changes in
 * the catalogue therefore need no edit here, except for the language's own name, which is a
 * literal.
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

// Screens in Romanian, whose phrases run longer than the English ones: no label is cut.
class RomanianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ro"}); }
};

TEST_F(RomanianScreens, LanguageSettingsShowTheRomanianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_ro");
    const auto ro = lookupAppLocalizations({"ro"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), ro->language());
    // The object name ends in the locale code, so the lookup picks this language's row among the
    // others on the page.
    auto* row = page->findChild<QPushButton*>("language-row-ro");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Română"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(RomanianScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ro = lookupAppLocalizations({"ro"});
    // Shows the list page with its title and its text for having no plans, so both long phrases
    // are measured behind the sheet.
    auto window = pageWindow(ro->membershipPlans(), ro->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ro->delete_(), MerovinIcon::filled("delete"),
        ro->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Abonament anual cu acces nelimitat")),
        []() -> QCoro::Task<bool> { co_return true; }, ro->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_ro");
    expectNoClippedLabel(window.get());
    // Needed beside the label check, since a QPushButton paints its own text and that text is not
    // a QLabel.
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), ro->editMemberCancel()));

    expectToastFits(ro->passes(), ro->noPasses(), ro->successfullyCheckedOutAsEmployee(),
                    ro->passExpiryExtendedByFreeze(), "toast_ro");
}

} // namespace
} // namespace merovin
