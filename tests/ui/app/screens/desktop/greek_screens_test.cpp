/*
 * Checks Greek texts on the desktop language page, in a confirm sheet and in a toast. SetUp
 * chooses the locale, and the tests read what they expect from the "el" catalogue. Greek is
 * written left to right, so the layout must not be mirrored.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Screens in Greek, whose texts run long and fall back to a font with Greek glyphs: nothing is cut.
class GreekScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"el"}); }
};

TEST_F(GreekScreens, LanguageSettingsShowGreekTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {1000, 700}, "language_settings_el");
    const auto el = lookupAppLocalizations({"el"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), el->language());
    expectNoClippedLabel(&root);
}

TEST_F(GreekScreens, KitSheetAndToastFitTheirGreekTexts)
{
    setMerovinToastTiming({0});
    const auto el = lookupAppLocalizations({"el"});
    auto window = pageWindow(el->membershipPlans(), el->noMembershipPlansFound());
    // The plan name mixes Greek and Latin letters, so one label has to fit text in both scripts.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), el->delete_(), MerovinIcon::filled("delete"),
        el->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Ετήσια συνδρομή Premium")),
        []() -> QCoro::Task<bool> { co_return true; }, el->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_el");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The literal pins the Greek word itself, where comparing with the catalogue would pass for
    // whatever text it held.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"Ακύρωση")));

    expectToastFits(el->passes(), el->noPasses(), el->successfullyCheckedOutAsEmployee(),
                    el->passExpiryExtendedByFreeze(), "toast_el");
}

} // namespace
} // namespace merovin
