/*
 * Lays out the language page, a delete confirmation sheet and a toast in Hindi and measures
 * whether their labels fit. Expected texts come from the Hindi catalogue, apart from a few written
 * out in Devanagari, which would expose a wrong catalogue entry. `save` lets pending events settle
 * the layout before the measuring starts.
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

// Screens in Devanagari with the fonts Debian has: no label is cut.
class HindiScreens : public test::LocalizedScreens {
protected:
    // Has to run before a page is saved, as chooseLocale also creates the folder the PNG files go
    // to.
    void SetUp() override { chooseLocale({"hi"}); }
};

TEST_F(HindiScreens, LanguageSettingsShowTheHindiTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_hi");
    const auto hi = lookupAppLocalizations({"hi"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), hi->language());
    auto* row = page->findChild<QPushButton*>("language-row-hi");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"हिन्दी"));
    // True only when all its parents are shown too; the page helper has already shown `root`.
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(HindiScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto hi = lookupAppLocalizations({"hi"});
    auto window = pageWindow(hi->members(), hi->loyaltyAnalyticsNoMembers());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), hi->delete_(), MerovinIcon::filled("delete"),
        hi->deleteMemberConfirmation(QString::fromUtf16(u"राजेश्वरी कृष्णमूर्ति श्रीवास्तव")),
        []() -> QCoro::Task<bool> { co_return true; }, hi->deleteMember());
    save(window.get(), "confirm_sheet_hi");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(u"रद्द करें")));

    // Builds a second window of its own, so the sheet is not in this picture.
    expectToastFits(hi->passes(), hi->noPasses(), hi->passUnfrozenSuccess(), hi->passExpiryExtendedByFreeze(),
                    "toast_hi");
}

} // namespace
} // namespace merovin
