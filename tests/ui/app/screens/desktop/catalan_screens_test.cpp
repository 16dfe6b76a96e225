/*
 * Takes the Catalan texts through the desktop language page, a confirm sheet and a toast. The
 * locale is chosen in SetUp, ahead of any widget, and each test fetches the same catalogue itself
 * to know which texts to expect. The confirm sheet is opened on a page inside a window, and the
 * checks then search that whole window, so page and sheet are covered together.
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

// Screens in Catalan, whose texts run longer than the English ones: no label is cut.
class CatalanScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"ca"}); }
};

TEST_F(CatalanScreens, LanguageSettingsShowTheCatalanTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_ca");
    const auto ca = lookupAppLocalizations({"ca"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), ca->language());
    auto* row = page->findChild<QPushButton*>("language-row-ca");
    // A missing row ends the test here, before the pointer is used to look up its label and check
    // mark.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Català"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(CatalanScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto ca = lookupAppLocalizations({"ca"});
    // The window is declared before the sheet's result, so at the end of the test the result is
    // destroyed first.
    auto window = pageWindow(ca->members(), ca->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ca->delete_(), MerovinIcon::filled("delete"),
        ca->deleteMemberConfirmation(QStringLiteral("Montserrat Vilaseca")),
        []() -> QCoro::Task<bool> { co_return true; }, ca->deleteMember());
    save(window.get(), "confirm_sheet_ca");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"Cancel·la")));

    expectToastFits(ca->passes(), ca->noPasses(), ca->passUnfrozenSuccess(), ca->passExpiryExtendedByFreeze(),
                    "toast_ca");
}

} // namespace
} // namespace merovin
