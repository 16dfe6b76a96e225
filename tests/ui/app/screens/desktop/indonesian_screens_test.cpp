/*
 * Repeats the language page, confirmation sheet and toast checks with Indonesian texts. The
 * widgets are laid out for real, grabbed to a PNG and then measured, so a translation too long for
 * its place fails here.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in Indonesian, whose texts run longer than the English ones: no label is cut.
class IndonesianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"id"}); }
};

TEST_F(IndonesianScreens, LanguageSettingsShowTheIndonesianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_id");
    const auto id = lookupAppLocalizations({"id"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), id->language());
    auto* row = page->findChild<QPushButton*>("language-row-id");
    // Stops the test here if the row is absent, since the next check looks inside it.
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(IndonesianScreens, KitSheetAndToastFitTheirTexts)
{
    // TearDown in the base fixture hands over an empty timing again, so later tests do not inherit
    // this one.
    setMerovinToastTiming({0});
    const auto id = lookupAppLocalizations({"id"});
    auto window = pageWindow(id->membershipPlans(), id->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), id->delete_(), MerovinIcon::filled("delete"),
        id->deleteMembershipPlanConfirmation(QStringLiteral("Kartu Tahunan Akses Bebas")),
        []() -> QCoro::Task<bool> { co_return true; }, id->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_id");
    expectNoClippedLabel(window.get());
    // The label check looks at QLabel and MerovinText; kit buttons are measured apart, by width
    // against size hint.
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), id->editMemberCancel()));

    expectToastFits(id->passes(), id->noPasses(), id->successfullyCheckedOutAsEmployee(),
                    id->passExpiryExtendedByFreeze(), "toast_id");
}

} // namespace
} // namespace merovin
