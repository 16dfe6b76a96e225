/*
 * Checks Spanish on the desktop language settings page, on a member deletion sheet and on toast
 * texts. The fixture sets the locale first, so the widgets and the catalogue looked up in each
 * test should agree. Most expected texts come from that catalogue, while the language's own name
 * and the cancel label are written out, so a changed translation of the cancel label also has to
 * be changed here.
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

// Screens in Spanish, whose texts run longer than the English ones: no label is cut.
class SpanishScreens : public test::LocalizedScreens {
protected:
    void SetUp() override { chooseLocale({"es"}); }
};

TEST_F(SpanishScreens, LanguageSettingsShowTheSpanishTexts)
{
    QWidget root;
    auto* page = showDesktopLanguagePage(root, {900, 640}, "language_settings_es");
    const auto es = lookupAppLocalizations({"es"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), es->language());
    auto* row = page->findChild<QPushButton*>("language-row-es");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(u"Español"));
    EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    expectNoClippedLabel(page);
}

TEST_F(SpanishScreens, KitSheetAndToastFitTheirTexts)
{
    setMerovinToastTiming({0});
    const auto es = lookupAppLocalizations({"es"});
    auto window = pageWindow(es->members(), es->loyaltyAnalyticsNoMembers());
    // The four-part name goes into the confirmation question, which makes the sheet lay out a
    // longer sentence than a short name would. The delete action is a stub that answers true.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), es->delete_(), MerovinIcon::filled("delete"),
        es->deleteMemberConfirmation(QStringLiteral("María José Fernández Gutiérrez")),
        []() -> QCoro::Task<bool> { co_return true; }, es->deleteMember());
    save(window.get(), "confirm_sheet_es");
    expectNoClippedLabel(window.get());
    // The kit's own cancel button reads the catalogue.
    EXPECT_TRUE(hasButtonLabelled(window.get(), QStringLiteral("Cancelar")));

    expectToastFits(es->passes(), es->noPasses(), es->passUnfrozenSuccess(), es->passExpiryExtendedByFreeze(),
                    "toast_es");
}

} // namespace
} // namespace merovin
