/*
 * Checks French texts on the desktop language page, in a confirm sheet and in a toast. Each test
 * starts with the locale chosen by SetUp, builds its widgets and compares them with the "fr"
 * catalogue. A few expectations use literals instead, which ties them to the exact French wording.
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

// Screens in French, whose texts run longer than the English ones: no label is cut.
class FrenchScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"fr"}); }
};

TEST_F(FrenchScreens, LanguageSettingsShowTheFrenchTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_fr");
    const auto fr = lookupAppLocalizations({"fr"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), fr->language());
    auto* row = page->findChild<QPushButton*>("language-row-fr");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Français"));
    // The check mark is what shows that the chosen language is the selected row, not just one of
    // those listed.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(FrenchScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto fr = lookupAppLocalizations({"fr"});
    auto window = pageWindow(fr->members(), fr->loyaltyAnalyticsNoMembers());
    // The lambda captures nothing, so the coroutine depends on no local of this test. The name
    // passed to the question begins with an accented capital, which is taller than a plain one.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), fr->delete_(), MerovinIcon::filled("delete"),
        fr->deleteMemberConfirmation(QStringLiteral("Élodie Marchand")), []() -> QCoro::Task<bool> { co_return true; },
        fr->deleteMember());
    save(window.get(), "confirm_sheet_fr");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QStringLiteral("Annuler")));

    expectToastFits(fr->passes(), fr->noPasses(), fr->passUnfrozenSuccess(), fr->passExpiryExtendedByFreeze(),
                    "toast_fr");
}

} // namespace
} // namespace merovin
