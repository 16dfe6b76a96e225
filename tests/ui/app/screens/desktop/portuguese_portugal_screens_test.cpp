/*
 * Tests the European Portuguese interface, which is chosen by language and region together. The
 * language settings page must show the texts and the selected row of that variant, and a
 * membership plans page must hold a delete sheet and its buttons without cutting text. A toast
 * with two long messages closes the second test.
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

// Screens in Portuguese as written in Portugal, whose phrases run longer than the English ones: no label is cut.
class PortuguesePortugalScreens : public test::LocalizedScreens {
protected:
    // The middle field stays empty and the third holds the region. With "pt" alone the locale
    // would not say which variant is meant, so the lookups in both tests repeat all three fields.
    void SetUp() override { chooseLocale({"pt", {}, "PT"}); }
};

TEST_F(PortuguesePortugalScreens, LanguageSettingsShowThePortugalTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_pt_PT");
    const auto pt = lookupAppLocalizations({"pt", {}, "PT"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), pt->language());
    // Row names join language and region with a hyphen, "pt-PT", while the saved screens use an
    // underscore, "pt_PT". A row name typed with the underscore would find nothing and stop at the
    // ASSERT.
    auto* row = page->findChild<QPushButton*>("language-row-pt-PT");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Português (Portugal)"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(PortuguesePortugalScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto pt = lookupAppLocalizations({"pt", {}, "PT"});
    auto window = pageWindow(pt->membershipPlans(), pt->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), pt->delete_(), MerovinIcon::filled("delete"),
        pt->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Adesão anual com acesso ilimitado")),
        []() -> QCoro::Task<bool> { co_return true; }, pt->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_pt_PT");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    expectToastFits(pt->passes(), pt->noPasses(), pt->successfullyCheckedOutAsEmployee(),
                    pt->passExpiryExtendedByFreeze(), "toast_pt_PT");
}

} // namespace
} // namespace merovin
