/*
 * Drives the Russian interface through the language settings page and then through a delete sheet
 * and a toast. Both tests start from the locale set by the fixture and take their expected texts
 * from the "ru" catalogue. The saved screens carry the same code in their names, which keeps them
 * apart from those of other languages.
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

// Screens in Russian, whose Cyrillic words run wider than the English ones: no label is cut and no glyph is missing.
class RussianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ru"}); }
};

// Opens the page with Russian selected and expects a left-to-right layout, the catalogue's title
// and a visible check mark on the Russian row.
TEST_F(RussianScreens, LanguageSettingsShowTheDutchTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_ru");
    const auto ru = lookupAppLocalizations({"ru"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), ru->language());
    auto* row = page->findChild<QPushButton*>("language-row-ru");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Русский"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(RussianScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ru = lookupAppLocalizations({"ru"});
    // The window is owned by this variable and the helpers get only the raw pointer, so it must
    // stay alive until the last check on it.
    auto window = pageWindow(ru->membershipPlans(), ru->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ru->delete_(), MerovinIcon::filled("delete"),
        ru->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Годовой абонемент с безлимитным доступом")),
        []() -> QCoro::Task<bool> { co_return true; }, ru->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_ru");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), ru->editMemberCancel()));

    // Takes a title and empty text like pageWindow, then two messages, and last the name for the
    // saved screen.
    expectToastFits(ru->passes(), ru->noPasses(), ru->successfullyCheckedOutAsEmployee(),
                    ru->passExpiryExtendedByFreeze(), "toast_ru");
}

} // namespace
} // namespace merovin
