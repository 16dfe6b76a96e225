/*
 * Drives the mobile language screen by clicking its rows and checks what follows: the provider's
 * locale, the tick, the texts and the layout direction. The fixture swaps the stored preferences
 * and the device languages for fixed ones, so results do not depend on the machine, and puts the
 * global state back afterwards. Two further tests look at geometry: the desktop page's column
 * width and rule, and how the header lines up with that of an ordinary page.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/desktop/language_settings_screen_desktop.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

namespace merovin {
namespace {

class LanguageSettingsScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the locale set below meets a fresh in-memory store and not one left
        // by another test.
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        // The device claims to speak German while the app is set to English, which lets the tests
        // tell following the system from an explicit choice.
        LocalizationProvider::setDeviceLocalesSource([] { return std::vector<AppLocale>{{"de", "", "DE"}}; });
        provider_.setLocale({"en"});
        scope_ = new LocalizationScope(&root_, &provider_);
        screen_ = new LanguageSettingsScreen(&provider_, &root_);
        root_.resize(400, 800);
        root_.show();
    }
    void TearDown() override
    {
        PreferencesStore::setInstance(nullptr);
        // The device source, the locale and the layout direction are process-wide, so they would
        // leak into later tests.
        LocalizationProvider::setDeviceLocalesSource({});
        AppL10n::setLocale({"en"});
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Rows are found by object name, for example `language-row-pt-PT`. The result is null for an
    // unknown tag, and the helpers below use it unchecked, so pass tags that exist.
    QPushButton* row(const QString& tag) { return screen_->findChild<QPushButton*>("language-row-" + tag); }
    QString label(const QString& tag) { return row(tag)->findChild<QLabel*>("language-row-label")->text(); }
    bool checked(const QString& tag) { return row(tag)->findChild<QLabel*>("language-row-check")->isVisible(); }
    QString title() { return screen_->findChild<QLabel*>("language-settings-title")->text(); }
    // Counts ticks over all rows; the tests expect 1, which catches an old row keeping its tick
    // after a new choice.
    int selectedRows()
    {
        int n = 0;
        for (auto* check : screen_->findChildren<QLabel*>("language-row-check"))
            n += check->isVisible() ? 1 : 0;
        return n;
    }

    QWidget root_;
    LocalizationProvider provider_;
    LocalizationScope* scope_ = nullptr;
    LanguageSettingsScreen* screen_ = nullptr;
};

TEST_F(LanguageSettingsScreenTest, ShowsTheSystemRowAndEveryLanguageInItsOwnScript)
{
    EXPECT_EQ(title(), "Language");
    EXPECT_EQ(label("system"), "System");
    EXPECT_EQ(label("de"), "Deutsch");
    EXPECT_EQ(label("pt-PT"), QString::fromUtf16(u"Portugu\u00EAs (Portugal)"));
    EXPECT_EQ(screen_->findChildren<QLabel*>("language-row-label").size(), 47);
    EXPECT_TRUE(checked("en"));
    EXPECT_EQ(selectedRows(), 1);
    // Plain text keeps Qt from reading markup into a label, which its automatic format might do.
    for (auto* l : screen_->findChildren<QLabel*>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
}

TEST_F(LanguageSettingsScreenTest, ChoosingALanguageRelabelsTheOpenScreen)
{
    // The click is delivered synchronously, so the checks can follow without waiting.
    QTest::mouseClick(row("pt-PT"), Qt::LeftButton);
    EXPECT_EQ(provider_.locale().name(), "pt_PT");
    EXPECT_FALSE(provider_.followsSystem());
    EXPECT_TRUE(checked("pt-PT"));
    EXPECT_FALSE(checked("en"));
    EXPECT_EQ(selectedRows(), 1);
    // The screen now reads the catalogue of the new language from its scope.
    const AppLocalizations* l10n = AppLocalizations::of(screen_);
    ASSERT_NE(l10n, nullptr);
    EXPECT_EQ(l10n->localeName(), "pt_PT");
    EXPECT_EQ(title(), l10n->language());
    EXPECT_EQ(label("system"), l10n->systemLanguage());
}

TEST_F(LanguageSettingsScreenTest, FollowingTheSystemNamesTheDeviceLanguage)
{
    // Created before the first click, as a spy records only signals sent after it exists.
    QSignalSpy changed(&provider_, &LocalizationProvider::changed);
    QTest::mouseClick(row("system"), Qt::LeftButton);
    EXPECT_TRUE(provider_.followsSystem());
    // The name in brackets comes from the faked device locale, de_DE.
    EXPECT_EQ(label("system"), AppLocalizations::of(screen_)->systemLanguage() + " (Deutsch)");
    EXPECT_TRUE(checked("system"));
    // German is in use now, yet its own row stays unticked: the choice is the system, not German.
    EXPECT_FALSE(checked("de"));
    EXPECT_EQ(selectedRows(), 1);
    // Tapping the selected row again repeats the call.
    QTest::mouseClick(row("system"), Qt::LeftButton);
    // Two clicks, two signals, although the second one changed nothing.
    EXPECT_EQ(changed.count(), 2);

    // With `fa` as the only device language the app is expected to land on English. Another click
    // on the system row follows, so the label is made anew from the changed source.
    LocalizationProvider::setDeviceLocalesSource([] { return std::vector<AppLocale>{{"fa"}}; });
    QTest::mouseClick(row("system"), Qt::LeftButton);
    EXPECT_EQ(label("system"), "System (English)");
}

TEST_F(LanguageSettingsScreenTest, RightToLeftLanguagesMirrorTheLayout)
{
    QTest::mouseClick(row("ar"), Qt::LeftButton);
    EXPECT_EQ(root_.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen_->layoutDirection(), Qt::RightToLeft);
    // From one right-to-left language to another the layout must stay mirrored; German then has to
    // turn it back.
    QTest::mouseClick(row("he"), Qt::LeftButton);
    EXPECT_EQ(root_.layoutDirection(), Qt::RightToLeft);
    QTest::mouseClick(row("de"), Qt::LeftButton);
    EXPECT_EQ(root_.layoutDirection(), Qt::LeftToRight);
}

TEST(DesktopLanguageScreen, CapsTheColumnAndRulesUnderTheAppBar)
{
    // There is no fixture here, so the test installs its own preferences and clears them at the
    // end.
    PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
    LocalizationProvider provider;
    DesktopLanguageScreen page(&provider);
    page.resize(1400, 700);
    page.show();
    test::drainEvents(1);
    // The window is 1400 wide, so this holds only if the column is capped and not stretched.
    EXPECT_LE(page.screen()->width(), 880);
    auto* rule = page.findChild<QWidget*>("hosted-app-bar-rule");
    ASSERT_NE(rule, nullptr);
    // One pixel high in row 55 and across the full 1400, not just under the capped column.
    EXPECT_EQ(rule->geometry(), QRect(0, 55, 1400, 1));
    PreferencesStore::setInstance(nullptr);
}

// The back arrow and the title sit where every other page's bar puts them, with a back action and without.
TEST_F(LanguageSettingsScreenTest, ItsHeaderLinesUpWithThePagesHeader)
{
    QWidget window;
    window.resize(800, 600);
    auto* scope = new MerovinBackScope(new QWidget, &window);
    scope->setGeometry(window.rect());
    auto* column = new QVBoxLayout(scope->findChild<QWidget*>());
    auto* bar = new MerovinPageAppBar(QStringLiteral("Members"), {});
    // A separate screen, not the fixture's: it must share a column with the bar for their x
    // positions to be comparable.
    auto* language = new LanguageSettingsScreen(&provider_);
    column->addWidget(bar);
    column->addWidget(language, 1);
    window.show();
    // The compared widgets have different parents, so their x is taken relative to the window.
    const auto left = [&](const QWidget* widget) { return widget->mapTo(&window, QPoint(0, 0)).x(); };
    // Starts with a back action and then removes it, so the second round also proves that the
    // title moves back.
    for (const bool back : {true, false}) {
        scope->setParentRoute(back ? std::optional<QString>(QStringLiteral("/settings")) : std::nullopt,
                              back ? std::function<void()>([] {}) : std::function<void()>());
        // The bar gets its back action through the scope and the screen gets it directly, so both
        // are switched in the same round.
        language->setBackAction(back ? std::function<void()>([] {}) : std::function<void()>());
        bar->refreshBack();
        // Lets the layouts settle before positions are read.
        test::drainEvents(2);
        const QLabel* title = language->findChild<QLabel*>("language-settings-title");
        const MerovinText* pageTitle = bar->findChild<MerovinText*>("merovin-page-title");
        EXPECT_EQ(left(title), left(pageTitle)) << (back ? "with" : "without") << " a back action";
        if (back) {
            EXPECT_EQ(left(language->findChild<MerovinBackButton*>()), left(bar->findChild<MerovinBackButton*>()));
        }
    }
}

} // namespace
} // namespace merovin
