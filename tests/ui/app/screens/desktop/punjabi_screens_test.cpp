/*
 * Puts the Punjabi interface through the language settings page, a members page with a delete
 * sheet, and a toast. SetUp makes the locale current, the helpers build the widgets, and the tests
 * compare them with the catalogue for "pa" or with literals in Gurmukhi. The first test ends early
 * if the language row is absent; the second uses only non-fatal checks in its own body.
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

// Screens in Gurmukhi with the fonts Debian has: no label is cut.
class PunjabiScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"pa"}); }
};

TEST_F(PunjabiScreens, LanguageSettingsShowThePunjabiTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_pa");
    const auto pa = lookupAppLocalizations({"pa"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), pa->language());
    auto* row = page->findChild<QPushButton*>("language-row-pa");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"ਪੰਜਾਬੀ"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(PunjabiScreens, KitSheetAndToastFitTheirTexts)
{
    // Set before the window is built and well ahead of the toast check at the end. It is a free
    // function tied to no widget, and this test does not set the timing back.
    setMerovinToastTiming({0});
    const auto pa = lookupAppLocalizations({"pa"});
    auto window = pageWindow(pa->members(), pa->loyaltyAnalyticsNoMembers());
    // The confirmation text is built around a name of several words, so the sheet is measured with
    // its placeholder filled by a long value.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), pa->delete_(), MerovinIcon::filled("delete"),
        pa->deleteMemberConfirmation(QString::fromUtf16(u"ਹਰਪ੍ਰੀਤ ਕੌਰ ਸੰਧੂ ਗਰੇਵਾਲ")),
        []() -> QCoro::Task<bool> { co_return true; }, pa->deleteMember());
    save(window.get(), "confirm_sheet_pa");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"ਰੱਦ ਕਰੋ")));

    expectToastFits(pa->passes(), pa->noPasses(), pa->passUnfrozenSuccess(), pa->passExpiryExtendedByFreeze(),
                    "toast_pa");
}

} // namespace
} // namespace merovin
