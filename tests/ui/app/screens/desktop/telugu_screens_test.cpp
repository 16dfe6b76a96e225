/*
 * Checks Telugu on the desktop language settings page, on a member deletion sheet and on toast
 * texts. The fixture fixes the locale before the widgets exist, and each test reads the same
 * catalogue for its expected strings. The cancel label is spelled out instead, so rewording it in
 * the catalogue fails the sheet test until the literal follows. Fit results depend on the fonts
 * the machine offers for the script.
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

// Screens in Telugu script with the fonts Debian has: no label is cut.
class TeluguScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"te"}); }
};

TEST_F(TeluguScreens, LanguageSettingsShowTheTeluguTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_te");
    const auto te = lookupAppLocalizations({"te"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), te->language());
    auto* row = page->findChild<QPushButton*>("language-row-te");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"తెలుగు"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(TeluguScreens, KitSheetAndToastFitTheirTexts)
{
    // The timing is set before the sheet and the toast are made, so that it already holds when
    // they appear.
    setMerovinToastTiming({0});
    const auto te = lookupAppLocalizations({"te"});
    auto window = pageWindow(te->members(), te->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), te->delete_(), MerovinIcon::filled("delete"),
        te->deleteMemberConfirmation(QString::fromUtf16(u"వెంకట సత్యనారాయణ మూర్తి")),
        []() -> QCoro::Task<bool> { co_return true; }, te->deleteMember());
    save(window.get(), "confirm_sheet_te");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"రద్దు చేయండి")));

    expectToastFits(te->passes(), te->noPasses(), te->passUnfrozenSuccess(), te->passExpiryExtendedByFreeze(),
                    "toast_te");
}

} // namespace
} // namespace merovin
