#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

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
#include "app/screens/mobile/language_settings_screen.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/ui/app/screens/desktop/screen_renders.h"

namespace merovin {
namespace {

// Renders screens in Arabic to PNG files (for review) and checks their direction and that no label is cut.
class ArabicScreens : public testing::Test {
protected:
    void SetUp() override
    {
        ensureMerovinFonts();
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        provider_.setLocale({"ar"});
    }
    void TearDown() override
    {
        setMerovinToastTiming({});
        PreferencesStore::setInstance(nullptr);
        AppL10n::setLocale({"en"});
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    LocalizationProvider provider_;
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
    test::saveRender(&root, "language_settings_ar");
    const auto ar = lookupAppLocalizations({"ar"});
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen->findChild<QLabel*>("language-settings-title")->text(), ar->language());
    // The rows start at the right edge.
    auto* row = screen->findChild<QPushButton*>("language-row-ar");
    auto* label = row->findChild<QLabel*>("language-row-label");
    EXPECT_GT(label->mapTo(row, QPoint(0, 0)).x(), row->width() / 2 - label->width());
    test::expectNoClippedLabel(screen);
}

TEST_F(ArabicScreens, KitSheetAndToastReadRightToLeft)
{
    setMerovinToastTiming({0});
    const auto ar = lookupAppLocalizations({"ar"});
    auto window = std::make_unique<QWidget>();
    window->resize(900, 640);
    applyMerovinTheme(window.get(), merovinKitTheme());
    new LocalizationScope(window.get(), &provider_);
    auto* scope = new MerovinDesktopScope(nullptr, window.get());
    scope->setGeometry(window->rect());
    MerovinPageData page;
    page.title = ar->members();
    page.body = new MerovinEmptyState(MerovinIcon::outlined("inbox"), ar->loyaltyAnalyticsNoMembers());
    scope->setChild(new MerovinPage(page));
    window->show();
    test::drainEvents(5);
    ASSERT_EQ(window->layoutDirection(), Qt::RightToLeft);

    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), ar->delete_(), MerovinIcon::filled("delete"),
        ar->deleteMemberConfirmation(QString::fromUtf16(u"سارة أحمد")), []() -> QCoro::Task<bool> { co_return true; },
        ar->deleteMember());
    test::saveRender(window.get(), "confirm_sheet_ar");
    test::expectNoClippedLabel(window.get());
    // The kit's cancel button reads the catalogue; in right-to-left order it stands right of the confirm button.
    MerovinButton* cancel = nullptr;
    MerovinButton* confirm = nullptr;
    for (auto* button : window->findChildren<MerovinButton*>()) {
        if (button->label() == ar->cancel())
            cancel = button;
        if (button->label() == ar->delete_())
            confirm = button;
    }
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_GT(cancel->mapTo(window.get(), QPoint(0, 0)).x(), confirm->mapTo(window.get(), QPoint(0, 0)).x());

    auto toastWindow = std::make_unique<QWidget>();
    toastWindow->resize(900, 640);
    applyMerovinTheme(toastWindow.get(), merovinKitTheme());
    new LocalizationScope(toastWindow.get(), &provider_);
    auto* toastScope = new MerovinDesktopScope(nullptr, toastWindow.get());
    toastScope->setGeometry(toastWindow->rect());
    MerovinPageData toastPage;
    toastPage.title = ar->passes();
    toastPage.body = new MerovinEmptyState(MerovinIcon::outlined("inbox"), ar->noPasses());
    toastScope->setChild(new MerovinPage(toastPage));
    toastWindow->show();
    MerovinToastOptions options;
    options.tone = MerovinToastTone::success;
    options.title = ar->passRenewed();
    showMerovinToast(toastWindow->findChild<MerovinPage*>(), ar->passExpiryExtendedByFreeze(), options);
    test::saveRender(toastWindow.get(), "toast_ar");
    test::expectNoClippedLabel(toastWindow.get());
}

} // namespace
} // namespace merovin
