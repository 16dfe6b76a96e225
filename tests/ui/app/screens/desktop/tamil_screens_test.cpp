/*
 * Checks Tamil on the desktop language settings page, on a member deletion sheet and on toast
 * texts. The locale is set before each test body, so the widgets are laid out with Tamil text from
 * the start, and their measured widths depend on the fonts installed on the machine. The cancel
 * label and the language's own name are spelled out, the other expected texts come from the
 * catalogue.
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

// Screens in Tamil script with the fonts Debian has: no label is cut.
class TamilScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ta"}); }
};

TEST_F(TamilScreens, LanguageSettingsShowTheTamilTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_ta");
    const auto ta = lookupAppLocalizations({"ta"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), ta->language());
    auto* row = page->findChild<QPushButton*>("language-row-ta");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"தமிழ்"));
    // isVisible() is true when the mark and all its parents are shown, so this also needs the page
    // to be on screen, not just built.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(TamilScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ta = lookupAppLocalizations({"ta"});
    auto window = pageWindow(ta->members(), ta->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ta->delete_(), MerovinIcon::filled("delete"),
        ta->deleteMemberConfirmation(QString::fromUtf16(u"சுப்பிரமணியன் வெங்கடேசன் ராமநாதன்")),
        []() -> QCoro::Task<bool> { co_return true; }, ta->deleteMember());
    save(window.get(), "confirm_sheet_ta");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"ரத்துசெய்")));

    expectToastFits(ta->passes(), ta->noPasses(), ta->passUnfrozenSuccess(), ta->passExpiryExtendedByFreeze(),
                    "toast_ta");
}

} // namespace
} // namespace merovin
