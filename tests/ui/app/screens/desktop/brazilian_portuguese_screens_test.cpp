/*
 * Checks that Brazilian Portuguese texts reach the desktop language page, a confirm sheet and a
 * toast, and fit there. SetUp picks the locale before each test body runs, so the widgets are
 * built with it already chosen. The tests then compare what the widgets show with a catalogue
 * fetched through lookupAppLocalizations, or with a literal where the exact wording matters.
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

// Screens in Brazilian Portuguese, whose texts run longer than the English ones: no label is cut.
class BrazilianPortugueseScreens : public test::LocalizedScreens {
protected:
    // The empty middle field is the script: language and territory alone name this locale.
    void SetUp() override { chooseLocale({"pt", {}, "BR"}); }
};

TEST_F(BrazilianPortugueseScreens, LanguageSettingsShowThePortugueseTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_pt");
    // The lookup leaves out the territory the fixture chose, so the title check below passes only
    // if "pt" and "pt" with "BR" give the same text.
    const auto pt = lookupAppLocalizations({"pt"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), pt->language());
    auto* row = page->findChild<QPushButton*>("language-row-pt");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Português (Brasil)"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(BrazilianPortugueseScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto pt = lookupAppLocalizations({"pt"});
    auto window = pageWindow(pt->members(), pt->loyaltyAnalyticsNoMembers());
    // Nothing presses the confirm button here, so the coroutine only fills the parameter.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), pt->delete_(), MerovinIcon::filled("delete"),
        pt->deleteMemberConfirmation(QStringLiteral("Maria Aparecida dos Santos Gonçalves")),
        []() -> QCoro::Task<bool> { co_return true; }, pt->deleteMember());
    save(window.get(), "confirm_sheet_pt");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QStringLiteral("Cancelar")));

    expectToastFits(pt->passes(), pt->noPasses(), pt->passUnfrozenSuccess(), pt->passExpiryExtendedByFreeze(),
                    "toast_pt");
}

} // namespace
} // namespace merovin
