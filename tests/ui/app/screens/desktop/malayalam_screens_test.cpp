/*
 * Runs two tests of the interface in Malayalam: one opens the language settings page, the other a
 * members page with a delete confirmation sheet on top and then a toast. The fixture picks the
 * locale before either test body runs, and the tests look up the same catalogue to get the texts
 * they expect. Screens are saved under names ending in the locale code, and widths are checked
 * through helpers inherited from test::LocalizedScreens.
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

// Screens in Malayalam script with the fonts Debian has: no label is cut.
class MalayalamScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ml"}); }
};

TEST_F(MalayalamScreens, LanguageSettingsShowTheMalayalamTexts)
{
    // Declared first, so it outlives the raw page pointer, which the test never deletes.
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_ml");
    const auto ml = lookupAppLocalizations({"ml"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), ml->language());
    auto* row = page->findChild<QPushButton*>("language-row-ml");
    // ASSERT stops the test here on a missing row; an EXPECT would carry on and dereference null
    // below.
    ASSERT_NE(row, nullptr);
    // Spelled out, not read from the catalogue, so a changed language name fails here.
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"മലയാളം"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(MalayalamScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ml = lookupAppLocalizations({"ml"});
    auto window = pageWindow(ml->members(), ml->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ml->delete_(), MerovinIcon::filled("delete"),
        ml->deleteMemberConfirmation(QString::fromUtf16(u"ശ്രീലക്ഷ്മി രാധാകൃഷ്ണൻ നമ്പ്യാർ")),
        []() -> QCoro::Task<bool> { co_return true; }, ml->deleteMember());
    save(window.get(), "confirm_sheet_ml");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"റദ്ദാക്കുക")));

    expectToastFits(ml->passes(), ml->noPasses(), ml->passUnfrozenSuccess(), ml->passExpiryExtendedByFreeze(),
                    "toast_ml");
}

} // namespace
} // namespace merovin
