/*
 * Checks Traditional Chinese on the narrow language screen, the desktop language page, a confirm
 * sheet and a toast. The fixture chooses the language by territory, while the tests look up the
 * expected texts by script, so they also show that the two lead to the same catalogue entries. The
 * narrow screen is assembled by hand from the fixture's provider_; the other tests leave the setup
 * to shared helpers.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in Traditional Chinese: Han characters drawn with an installed font, left to right, and no label cut.
class ChineseTraditionalScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"zh", {}, "TW"}); }
};

TEST_F(ChineseTraditionalScreens, LanguageSettingsShowHanCharacters)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    new LocalizationScope(&root, &provider_);
    // The screen is built only once root carries the theme and the localization scope.
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    screen->resize(root.size());
    root.show();
    save(&root, "language_settings_zh_Hant");
    const auto zh = lookupAppLocalizations({"zh", "Hant"});
    EXPECT_EQ(screen->layoutDirection(), Qt::LeftToRight);
    auto* title = screen->findChild<QLabel*>("language-settings-title");
    // The title is used three more times below, so a missing one stops the test here.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), zh->language());
    // Every character of the title has a glyph in the font in use, so none is drawn as a box.
    const QFontMetrics metrics(title->font());
    // A QChar is one UTF-16 unit and equals its code point only up to U+FFFF, so the loop relies
    // on a title without surrogate pairs. A failure prints the unit as a decimal number.
    for (const QChar c : title->text())
        EXPECT_TRUE(metrics.inFontUcs4(c.unicode())) << int(c.unicode());
    expectNoClippedLabel(screen);
}

TEST_F(ChineseTraditionalScreens, DesktopLanguagePageFitsTheTraditionalChineseTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_desktop_zh_Hant");
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    expectNoClippedLabel(page);
}

TEST_F(ChineseTraditionalScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto zh = lookupAppLocalizations({"zh", "Hant"});
    auto window = pageWindow(zh->membershipPlans(), zh->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), zh->delete_(), MerovinIcon::filled("delete"),
        zh->deleteMembershipPlanConfirmation(QString::fromUtf16(u"高級年度會員")),
        []() -> QCoro::Task<bool> { co_return true; }, zh->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_zh_Hant");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    EXPECT_TRUE(hasButtonLabelled(window.get(), zh->cancel()));
    EXPECT_TRUE(hasButtonLabelled(window.get(), zh->delete_()));

    expectToastFits(zh->passes(), zh->noPasses(), zh->passRenewed(),
                    zh->readerAppleSlotsExcluded(QString::fromUtf16(u"咖啡俱樂部")), "toast_zh_Hant");
}

} // namespace
} // namespace merovin
