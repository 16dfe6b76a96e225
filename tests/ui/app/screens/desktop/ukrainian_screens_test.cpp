/*
 * Checks that Ukrainian texts appear and fit on the desktop language settings page, in a delete
 * confirmation and in a toast. The locale is chosen before each test body, and the widgets built
 * afterwards are compared with the catalogue for the same language. The saved renders let a person
 * see the glyphs, while the assertions compare strings and check sizes.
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

// Screens in Ukrainian, whose Cyrillic words run wider than the English ones: no label is cut and no glyph is missing.
class UkrainianScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"uk"}); }
};

TEST_F(UkrainianScreens, LanguageSettingsShowTheUkrainianTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_uk");
    const auto uk = lookupAppLocalizations({"uk"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), uk->language());
    auto* row = page->findChild<QPushButton*>("language-row-uk");
    ASSERT_NE(row, nullptr);
    // The row shows the language under its own name, written out here because it is a different
    // text from the page title, which the catalogue supplies through language().
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Українська"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(UkrainianScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto uk = lookupAppLocalizations({"uk"});
    auto window = pageWindow(uk->membershipPlans(), uk->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), uk->delete_(), MerovinIcon::filled("delete"),
        uk->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Річний абонемент з безлімітним доступом")),
        []() -> QCoro::Task<bool> { co_return true; }, uk->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_uk");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), uk->editMemberCancel()));

    expectToastFits(uk->passes(), uk->noPasses(), uk->successfullyCheckedOutAsEmployee(),
                    uk->passExpiryExtendedByFreeze(), "toast_uk");
}

} // namespace
} // namespace merovin
