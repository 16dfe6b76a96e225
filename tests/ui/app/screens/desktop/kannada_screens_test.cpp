/*
 * Checks the Kannada texts on the language page, in a delete confirmation sheet and in a toast.
 * Both tests follow the same path: choose the locale, build the widgets, save a picture, measure
 * the labels.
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

// Screens in Kannada script with the fonts Debian has: no label is cut.
class KannadaScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"kn"}); }
};

TEST_F(KannadaScreens, LanguageSettingsShowTheKannadaTexts)
{
    // Declared on the stack and handed to the page as its parent, so the page goes away with it.
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_kn");
    const auto kn = lookupAppLocalizations({"kn"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), kn->language());
    auto* row = page->findChild<QPushButton*>("language-row-kn");
    ASSERT_NE(row, nullptr);
    // Written out instead of read from the catalogue, because a row names its language in that
    // language's own script.
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"ಕನ್ನಡ"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(KannadaScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto kn = lookupAppLocalizations({"kn"});
    auto window = pageWindow(kn->members(), kn->loyaltyAnalyticsNoMembers());
    // The test clicks neither button; the sheet just has to be open for the picture and the
    // checks.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), kn->delete_(), MerovinIcon::filled("delete"),
        kn->deleteMemberConfirmation(QString::fromUtf16(u"ಶ್ರೀನಿವಾಸ ರಾಘವೇಂದ್ರ ಕುಲಕರ್ಣಿ")),
        []() -> QCoro::Task<bool> { co_return true; }, kn->deleteMember());
    save(window.get(), "confirm_sheet_kn");
    // Wrapped QLabels are skipped; wrapped kit texts are checked by height.
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"ರದ್ದುಮಾಡಿ")));

    expectToastFits(kn->passes(), kn->noPasses(), kn->passUnfrozenSuccess(), kn->passExpiryExtendedByFreeze(),
                    "toast_kn");
}

} // namespace
} // namespace merovin
