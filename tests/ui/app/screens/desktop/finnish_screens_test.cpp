/*
 * Shows Finnish texts on the desktop language page, in a confirm sheet and in a toast, checking
 * both wording and fit. SetUp chooses the locale, and each test gets its own "fi" catalogue to
 * compare with. The sheet and the toast share one test, with the sheet checked first.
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

// Screens in Finnish, whose long compounds and case endings run wider than the English words: no label is cut.
class FinnishScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"fi"}); }
};

TEST_F(FinnishScreens, LanguageSettingsShowTheFinnishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_fi");
    const auto fi = lookupAppLocalizations({"fi"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), fi->language());
    auto* row = page->findChild<QPushButton*>("language-row-fi");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QStringLiteral("Suomi"));
    // In Qt a widget counts as visible only if its ancestors are shown too, so this also relies on
    // the page being on screen.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(FinnishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto fi = lookupAppLocalizations({"fi"});
    auto window = pageWindow(fi->membershipPlans(), fi->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), fi->delete_(), MerovinIcon::filled("delete"),
        fi->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Vuosikortti vapaalla sisäänpääsyllä")),
        []() -> QCoro::Task<bool> { co_return true; }, fi->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_fi");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The expected word is taken from the editMemberCancel() entry, so the check holds as long as
    // the sheet's button shows the same text as that entry. Giving the two different translations
    // would make it fail.
    EXPECT_TRUE(hasButtonLabelled(window.get(), fi->editMemberCancel()));

    expectToastFits(fi->passes(), fi->noPasses(), fi->successfullyCheckedOutAsEmployee(),
                    fi->passExpiryExtendedByFreeze(), "toast_fi");
}

} // namespace
} // namespace merovin
