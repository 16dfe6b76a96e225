/*
 * Checks Korean on both the mobile and the desktop language page, then in a confirmation sheet and
 * a toast. The mobile test builds its window by hand and also looks for the title's glyphs in the
 * font; the others go through the base fixture's helpers. Expected texts are read from the Korean
 * catalogue.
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

// Screens in Korean: Hangul drawn with an installed font, left to right, and no label cut.
class KoreanScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ko"}); }
};

TEST_F(KoreanScreens, LanguageSettingsShowHangul)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    // Put in place before the screen is built, so that the screen can find its catalogue through
    // the scope.
    new LocalizationScope(&root, &provider_);
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    // `root` gets no layout, so the screen would not take on its size by itself.
    screen->resize(root.size());
    root.show();
    save(&root, "language_settings_ko");
    const auto ko = lookupAppLocalizations({"ko"});
    EXPECT_EQ(screen->layoutDirection(), Qt::LeftToRight);
    auto* title = screen->findChild<QLabel*>("language-settings-title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), ko->language());
    // Every syllable of the title has a glyph in the font in use, so none is drawn as a box.
    const QFontMetrics metrics(title->font());
    // Walks UTF-16 units, which is enough for Hangul syllables: they lie in U+AC00 to U+D7A3, one
    // unit each.
    for (const QChar c : title->text())
        EXPECT_TRUE(metrics.inFontUcs4(c.unicode())) << int(c.unicode());
    expectNoClippedLabel(screen);
}

TEST_F(KoreanScreens, DesktopLanguagePageFitsTheKoreanTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_desktop_ko");
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    expectNoClippedLabel(page);
}

TEST_F(KoreanScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ko = lookupAppLocalizations({"ko"});
    auto window = pageWindow(ko->membershipPlans(), ko->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ko->delete_(), MerovinIcon::filled("delete"),
        ko->deleteMembershipPlanConfirmation(QString::fromUtf16(u"연간 회원권 프리미엄")),
        []() -> QCoro::Task<bool> { co_return true; }, ko->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_ko");
    expectNoClippedLabel(window.get());
    // Also covers the button whose label is looked up below: a button can carry the right text and
    // still be too narrow for it.
    expectButtonsFitTheirLabels(window.get());
    EXPECT_TRUE(hasButtonLabelled(window.get(), ko->cancel()));
    EXPECT_TRUE(hasButtonLabelled(window.get(), ko->delete_()));

    expectToastFits(ko->passes(), ko->noPasses(), ko->passRenewed(),
                    ko->readerAppleSlotsExcluded(QString::fromUtf16(u"커피 클럽")), "toast_ko");
}

} // namespace
} // namespace merovin
