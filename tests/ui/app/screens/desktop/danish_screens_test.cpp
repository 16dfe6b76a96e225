/*
 * Puts the Danish texts on the desktop language page, in a confirm sheet and in a toast, and
 * checks their wording and fit. SetUp chooses the locale first; the tests then read the expected
 * texts from the "da" catalogue. The confirm sheet is only looked at, never answered.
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

// Screens in Danish, whose long compounds run wider than the English words: no label is cut.
class DanishScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"da"}); }
};

TEST_F(DanishScreens, LanguageSettingsShowTheDanishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_da");
    const auto da = lookupAppLocalizations({"da"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), da->language());
    auto* row = page->findChild<QPushButton*>("language-row-da");
    ASSERT_NE(row, nullptr);
    // A language is listed under its own name, which is why this is a literal and not a catalogue
    // text.
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QStringLiteral("Dansk"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(DanishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto da = lookupAppLocalizations({"da"});
    auto window = pageWindow(da->membershipPlans(), da->noMembershipPlansFound());
    // The sheet hangs on the page found inside the window, so searching the window below also
    // reaches the sheet's labels and buttons.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), da->delete_(), MerovinIcon::filled("delete"),
        da->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Årskort med fri adgang")),
        []() -> QCoro::Task<bool> { co_return true; }, da->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_da");
    expectNoClippedLabel(window.get());
    // Buttons get a check of their own in addition to the one for clipped labels.
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), da->editMemberCancel()));

    expectToastFits(da->passes(), da->noPasses(), da->successfullyCheckedOutAsEmployee(),
                    da->passExpiryExtendedByFreeze(), "toast_da");
}

} // namespace
} // namespace merovin
