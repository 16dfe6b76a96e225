/*
 * Checks that a Swedish locale with a region still gets the Swedish texts, and that they fit on
 * the settings page, in a delete confirmation and in a toast. The fixture chooses the locale
 * before each body; the tests then compare the widgets with the catalogue for the bare language.
 * Both the lookup and the row name therefore leave the region out.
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

// Screens in Swedish, whose compounds run wider than the English words: no label is cut.
class SwedishScreens : public test::LocalizedScreens {
protected:
    // The region is given without a script, hence the empty middle part. Choosing sv with FI must
    // end at the same texts as plain sv, and the check mark must sit on language-row-sv, as no row
    // name here carries a region.
    void SetUp() override { chooseLocale({"sv", {}, "FI"}); }
};

TEST_F(SwedishScreens, LanguageSettingsShowTheSwedishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_sv");
    const auto sv = lookupAppLocalizations({"sv"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), sv->language());
    auto* row = page->findChild<QPushButton*>("language-row-sv");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QStringLiteral("Svenska"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(SwedishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto sv = lookupAppLocalizations({"sv"});
    auto window = pageWindow(sv->membershipPlans(), sv->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), sv->delete_(), MerovinIcon::filled("delete"),
        sv->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Årskort med fri entré")),
        []() -> QCoro::Task<bool> { co_return true; }, sv->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_sv");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), sv->editMemberCancel()));

    expectToastFits(sv->passes(), sv->noPasses(), sv->successfullyCheckedOutAsEmployee(),
                    sv->passExpiryExtendedByFreeze(), "toast_sv");
}

} // namespace
} // namespace merovin
