/*
 * Checks that a Vietnamese locale with a region gets the Vietnamese texts, and that they fit on
 * the desktop language settings page, in a delete confirmation and in a toast. The fixture chooses
 * the locale before each body, and the tests compare the widgets with the catalogue for the
 * language alone. The expected texts and the row name therefore carry no region.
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

// Screens in Vietnamese, whose stacked tone marks rise above and below the line: no label is cut.
class VietnameseScreens : public test::LocalizedScreens {
protected:
    // The middle part is the script, left empty. The region VN must not keep the locale from its
    // catalogue: vi with VN has to check the row named language-row-vi, the same as plain vi.
    void SetUp() override { chooseLocale({"vi", {}, "VN"}); }
};

TEST_F(VietnameseScreens, LanguageSettingsShowTheVietnameseTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_vi");
    const auto vi = lookupAppLocalizations({"vi"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), vi->language());
    auto* row = page->findChild<QPushButton*>("language-row-vi");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Tiếng Việt"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(VietnameseScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto vi = lookupAppLocalizations({"vi"});
    auto window = pageWindow(vi->membershipPlans(), vi->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), vi->delete_(), MerovinIcon::filled("delete"),
        vi->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Thẻ năm không giới hạn lượt vào")),
        []() -> QCoro::Task<bool> { co_return true; }, vi->deleteMembershipPlan());
    save(window.get(), "confirm_sheet_vi");
    expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), vi->editMemberCancel()));

    expectToastFits(vi->passes(), vi->noPasses(), vi->successfullyCheckedOutAsEmployee(),
                    vi->passExpiryExtendedByFreeze(), "toast_vi");
}

} // namespace
} // namespace merovin
