/*
 * Checks that screens built for Serbian in Latin script show the catalogue's Serbian texts and
 * have room for them. The fixture picks the locale before each test body, so the widgets are built
 * in that language from the start. One test opens the language settings page; the other lays a
 * delete confirmation over a page window and then tries toast texts. Expected strings come from
 * the catalogue, apart from the language's own name.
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

// Screens in Serbian (Latin script), whose confirmations and failure texts run longer than the English ones.
class SerbianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"sr", "Latn"}); }
};

TEST_F(SerbianScreens, LanguageSettingsShowTheSerbianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_sr");
    const auto sr = lookupAppLocalizations({"sr", "Latn"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), sr->language());
    // The row is named after language and script together: sr with Latn gives
    // language-row-sr-Latn. The fixture's locale and the lookup above carry the script too, so all
    // three must change together.
    auto* row = page->findChild<QPushButton*>("language-row-sr-Latn");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QStringLiteral("Srpski"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(SerbianScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto sr = lookupAppLocalizations({"sr", "Latn"});
    auto window = pageWindow(sr->membershipPlans(), sr->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), sr->delete_(), MerovinIcon::filled("delete"),
        sr->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Godišnja karta sa neograničenim pristupom")),
        []() -> QCoro::Task<bool> { co_return true; }, sr->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_sr");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), sr->editMemberCancel()));

    expectToastFits(sr->passes(), sr->noPasses(), sr->successfullyCheckedOutAsEmployee(),
                    sr->passExpiryExtendedByFreeze(), "toast_sr");
}

} // namespace
} // namespace merovin
