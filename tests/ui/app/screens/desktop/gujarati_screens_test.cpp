/*
 * Runs the desktop language page, a confirm sheet and a toast with Gujarati texts. The locale is
 * in place from SetUp on, and the "gu" catalogue supplies the texts to show and to compare with.
 * The checks concern wording, direction and cut labels; they do not ask which font draws the
 * glyphs.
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

// Screens in Gujarati script with the fonts Debian has: no label is cut.
class GujaratiScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"gu"}); }
};

TEST_F(GujaratiScreens, LanguageSettingsShowTheGujaratiTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_gu");
    const auto gu = lookupAppLocalizations({"gu"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), gu->language());
    auto* row = page->findChild<QPushButton*>("language-row-gu");
    ASSERT_NE(row, nullptr);
    // The row names the language in its own script, so the literal holds Gujarati letters, written
    // as UTF-16.
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"ગુજરાતી"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(GujaratiScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto gu = lookupAppLocalizations({"gu"});
    auto window = pageWindow(gu->members(), gu->loyaltyAnalyticsNoMembers());
    // A long name of three words goes into the question, to make the sheet's text hard to fit.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), gu->delete_(), MerovinIcon::filled("delete"),
        gu->deleteMemberConfirmation(QString::fromUtf16(u"ભાવનાબેન ચંદ્રકાંતભાઈ ત્રિવેદી")),
        []() -> QCoro::Task<bool> { co_return true; }, gu->deleteMember());
    // The sheet is open by now, so the image shows it over the page.
    save(window.get(), "confirm_sheet_gu");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"રદ કરો")));

    expectToastFits(gu->passes(), gu->noPasses(), gu->passUnfrozenSuccess(), gu->passExpiryExtendedByFreeze(),
                    "toast_gu");
}

} // namespace
} // namespace merovin
