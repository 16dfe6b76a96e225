/*
 * Shows the language settings, a confirm sheet and a toast in Arabic, and checks that they are
 * laid out right to left with no label cut. Expected texts come from the same catalogue the
 * widgets use, so a reworded translation does not break the tests. Each test also saves pictures
 * under names ending in "_ar".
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

// Screens in Arabic: their direction, and no label cut.
class ArabicScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ar"}); }
};

TEST_F(ArabicScreens, LanguageSettingsReadRightToLeft)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    new LocalizationScope(&root, &provider_);
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    screen->resize(root.size());
    root.show();
    save(&root, "language_settings_ar");
    const auto ar = lookupAppLocalizations({"ar"});
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen->findChild<QLabel*>("language-settings-title")->text(), ar->language());
    // The rows start at the right edge.
    auto* row = screen->findChild<QPushButton*>("language-row-ar");
    auto* label = row->findChild<QLabel*>("language-row-label");
    // Holds when the label's right edge lies past the middle of the row. In a row 360 wide with a
    // label of 100, x must exceed 80; a label at the left edge would sit near 0 and fail.
    EXPECT_GT(label->mapTo(row, QPoint(0, 0)).x(), row->width() / 2 - label->width());
    expectNoClippedLabel(screen);
}

TEST_F(ArabicScreens, KitSheetAndToastReadRightToLeft)
{
    setMerovinToastTiming({0});
    const auto ar = lookupAppLocalizations({"ar"});
    auto window = pageWindow(ar->members(), ar->loyaltyAnalyticsNoMembers());
    ASSERT_EQ(window->layoutDirection(), Qt::RightToLeft);

    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ar->delete_(), MerovinIcon::filled("delete"),
        ar->deleteMemberConfirmation(QString::fromUtf16(u"سارة أحمد")), []() -> QCoro::Task<bool> { co_return true; },
        ar->deleteMember());
    save(window.get(), "confirm_sheet_ar");
    expectNoClippedLabel(window.get());
    // The kit's cancel button reads the catalogue; in right-to-left order it stands right of the confirm button.
    MerovinButton* cancel = nullptr;
    MerovinButton* confirm = nullptr;
    // The buttons are told apart by their translated labels, so the two texts must differ.
    for (auto* button : window->findChildren<MerovinButton*>()) {
        if (button->label() == ar->cancel())
            cancel = button;
        if (button->label() == ar->delete_())
            confirm = button;
    }
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    // Both positions are mapped to the window, since x values relative to different parents could
    // not be compared.
    EXPECT_GT(cancel->mapTo(window.get(), QPoint(0, 0)).x(), confirm->mapTo(window.get(), QPoint(0, 0)).x());

    expectToastFits(ar->passes(), ar->noPasses(), ar->passRenewed(), ar->passExpiryExtendedByFreeze(), "toast_ar");
}

} // namespace
} // namespace merovin
