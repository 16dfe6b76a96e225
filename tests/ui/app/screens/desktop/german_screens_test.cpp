#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/desktop/language_settings_screen_desktop.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/ui/app/screens/desktop/screen_renders.h"

namespace merovin {
namespace {

// Renders screens in German, whose texts run longest, to PNG files (for review) and checks that nothing is cut.
class GermanScreens : public testing::Test {
protected:
    void SetUp() override
    {
        ensureMerovinFonts();
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        provider_.setLocale({"de"});
    }
    void TearDown() override
    {
        setMerovinToastTiming({});
        PreferencesStore::setInstance(nullptr);
        AppL10n::setLocale({"en"});
    }
    // A desktop window holding an empty page, as the kit's gallery shows it.
    std::unique_ptr<QWidget> pageWindow(const QString& title, const QString& empty)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(900, 640);
        applyMerovinTheme(window.get(), merovinKitTheme());
        new LocalizationScope(window.get(), &provider_);
        auto* scope = new MerovinDesktopScope(nullptr, window.get());
        scope->setGeometry(window->rect());
        MerovinPageData page;
        page.title = title;
        page.body = new MerovinEmptyState(MerovinIcon::outlined("inbox"), empty);
        scope->setChild(new MerovinPage(page));
        window->show();
        test::drainEvents(5);
        return window;
    }
    static void expectButtonsFitTheirLabels(QWidget* root)
    {
        for (auto* button : root->findChildren<MerovinButton*>()) {
            if (button->isVisibleTo(root)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->label().toStdString();
            }
        }
    }

    LocalizationProvider provider_;
};

TEST_F(GermanScreens, LanguageSettingsShowGermanTexts)
{
    QWidget root;
    applyMerovinTheme(&root, merovinKitTheme());
    new LocalizationScope(&root, &provider_);
    auto* page = new DesktopLanguageScreen(&provider_, &root);
    root.resize(1000, 700);
    page->resize(root.size());
    root.show();
    test::saveRender(&root, "language_settings_de");
    const auto de = lookupAppLocalizations({"de"});
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->findChild<QLabel*>("language-settings-title")->text(), de->language());
    test::expectNoClippedLabel(&root);
}

TEST_F(GermanScreens, KitSheetAndToastFitTheirGermanTexts)
{
    setMerovinToastTiming({0});
    const auto de = lookupAppLocalizations({"de"});
    auto window = pageWindow(de->membershipPlans(), de->noMembershipPlansFound());
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), de->delete_(), MerovinIcon::filled("delete"),
        de->deleteMembershipPlanConfirmation(QString::fromUtf16(u"Jahresmitgliedschaft Premium")),
        []() -> QCoro::Task<bool> { co_return true; }, de->deleteMembershipPlan());
    test::saveRender(window.get(), "confirm_sheet_de");
    test::expectNoClippedLabel(window.get());
    expectButtonsFitTheirLabels(window.get());
    bool hasCancel = false;
    for (auto* button : window->findChildren<MerovinButton*>())
        hasCancel = hasCancel || button->label() == QString::fromUtf16(u"Abbrechen");
    EXPECT_TRUE(hasCancel);

    auto toastWindow = pageWindow(de->passes(), de->noPasses());
    MerovinToastOptions options;
    options.tone = MerovinToastTone::success;
    options.title = de->successfullyCheckedOutAsEmployee();
    showMerovinToast(toastWindow->findChild<MerovinPage*>(), de->passExpiryExtendedByFreeze(), options);
    test::saveRender(toastWindow.get(), "toast_de");
    test::expectNoClippedLabel(toastWindow.get());
}

} // namespace
} // namespace merovin
