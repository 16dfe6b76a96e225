/*
 * Exercises the Odia interface in two steps that share nothing but the fixture: the language
 * settings page with its selected row, then a members page carrying a delete sheet, followed by a
 * toast. Expected texts come partly from the catalogue and partly from literals. The literals pin
 * the exact wording, while the catalogue values follow whatever the translation says.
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

// Screens in Odia script with the fonts Debian has: no label is cut.
class OdiaScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"or"}); }
};

TEST_F(OdiaScreens, LanguageSettingsShowTheOdiaTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_or");
    // The variable is not named after the locale code as in the sibling tests, because "or" is a
    // reserved alternative spelling of || in C++.
    const auto odia = lookupAppLocalizations({"or"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), odia->language());
    auto* row = page->findChild<QPushButton*>("language-row-or");
    ASSERT_NE(row, nullptr);
    // QString compares code units without normalizing. The label must hold U+0B21 followed by the
    // separate nukta U+0B3C; the single code point U+0B5C would look the same and fail.
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(),
              QString::fromUtf16(u"\u0B13\u0B21\u0B3C\u0B3F\u0B06"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(OdiaScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto odia = lookupAppLocalizations({"or"});
    auto window = pageWindow(odia->members(), odia->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), odia->delete_(), MerovinIcon::filled("delete"),
        odia->deleteMemberConfirmation(QString::fromUtf16(u"ସୁବ୍ରତ କୁମାର ମହାପାତ୍ର ପଟ୍ଟନାୟକ")),
        []() -> QCoro::Task<bool> { co_return true; }, odia->deleteMember());
    save(window.get(), "confirm_sheet_or");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"ବାତିଲ୍ କରନ୍ତୁ")));

    // No window is passed, so the toast is checked apart from the sheet above.
    expectToastFits(odia->passes(), odia->noPasses(), odia->passUnfrozenSuccess(), odia->passExpiryExtendedByFreeze(),
                    "toast_or");
}

} // namespace
} // namespace merovin
