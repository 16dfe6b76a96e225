/*
 * Shows the language settings, a confirm sheet and a toast in Bengali and checks that their texts
 * fit. Most expected texts come from the catalogue, while the language's own name and the cancel
 * label are spelled out, so a fallback to another language would be noticed.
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

// Screens in Bengali script with the fonts Debian has: no label is cut.
class BengaliScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"bn"}); }
};

TEST_F(BengaliScreens, LanguageSettingsShowTheBengaliTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_bn");
    const auto bn = lookupAppLocalizations({"bn"});
    // Bengali reads left to right, so choosing it must not mirror the page.
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), bn->language());
    auto* row = page->findChild<QPushButton*>("language-row-bn");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"বাংলা"));
    // The check mark belongs to the row of the language in use, which SetUp chose.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(BengaliScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto bn = lookupAppLocalizations({"bn"});
    auto window = pageWindow(bn->members(), bn->loyaltyAnalyticsNoMembers());
    // The long name full of joined letters makes the message wide and tall, a hard case for
    // clipping. The confirm callback is there to complete the call; the test does not press the
    // button.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), bn->delete_(), MerovinIcon::filled("delete"),
        bn->deleteMemberConfirmation(QString::fromUtf16(u"সুমিত্রা চট্টোপাধ্যায় বন্দ্যোপাধ্যায়")),
        []() -> QCoro::Task<bool> { co_return true; }, bn->deleteMember());
    save(window.get(), "confirm_sheet_bn");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"বাতিল")));

    expectToastFits(bn->passes(), bn->noPasses(), bn->passUnfrozenSuccess(), bn->passExpiryExtendedByFreeze(),
                    "toast_bn");
}

} // namespace
} // namespace merovin
