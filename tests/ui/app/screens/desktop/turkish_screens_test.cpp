/*
 * Checks that Turkish texts appear and fit on the desktop language settings page, in a delete
 * confirmation and in a toast. The fixture sets the locale before each body; the catalogue looked
 * up in the test gives the expected strings, so rewording a translation does not break the
 * comparisons, though it can still break the fit checks. The page and the sheet are also saved as
 * renders under names ending in the language code.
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

// Screens in Turkish, whose suffixed words run longer than the English ones: no label is cut.
class TurkishScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"tr"}); }
};

TEST_F(TurkishScreens, LanguageSettingsShowTheTurkishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_tr");
    const auto tr = lookupAppLocalizations({"tr"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), tr->language());
    auto* row = page->findChild<QPushButton*>("language-row-tr");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Türkçe"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(TurkishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto tr = lookupAppLocalizations({"tr"});
    auto window = pageWindow(tr->membershipPlans(), tr->noMembershipPlansFound());
    // The sheet needs the page it opens on, so the window is built first and its page is looked up
    // by type.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), tr->delete_(), MerovinIcon::filled("delete"),
        tr->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Sınırsız girişli yıllık üyelik")),
        []() -> QCoro::Task<bool> { co_return true; }, tr->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_tr");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), tr->editMemberCancel()));

    expectToastFits(tr->passes(), tr->noPasses(), tr->successfullyCheckedOutAsEmployee(),
                    tr->passExpiryExtendedByFreeze(), "toast_tr");
}

} // namespace
} // namespace merovin
