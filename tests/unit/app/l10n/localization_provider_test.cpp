/*
 * Exercises a language choice from request to storage. A LocalizationProvider resolves the
 * requested locale, publishes the result through the global AppL10n holder, emits changed and
 * writes a tag or the word system to the preferences store. The fixture replaces the two outside
 * inputs, the store and the device's locale list, with ones the test controls. The store, the
 * device source and AppL10n are process-wide, so they are set before a provider is used and put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>

#include "app/l10n/app_l10n.h"
#include "app/l10n/localization_provider.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

namespace merovin {
namespace {

// googletest builds a new fixture object for each test, so each one begins with its own in-memory
// store and a German device.
class LocalizationProviderTest : public testing::Test {
protected:
    void SetUp() override
    {
        PreferencesStore::setInstance(prefs_);
        device({{"de", "", "DE"}});
    }
    void TearDown() override
    {
        // These settings are static and outlive the fixture; without the reset a later test would
        // inherit this one's store, device list or language.
        PreferencesStore::setInstance(nullptr);
        LocalizationProvider::setDeviceLocalesSource({});
        AppL10n::setLocale({"en"});
    }
    static void device(std::vector<AppLocale> locales)
    {
        // Captures the list by value because the source can be called after this function has
        // returned.
        LocalizationProvider::setDeviceLocalesSource([locales] { return locales; });
    }
    std::optional<QString> stored() const
    {
        // Runs pending events first, so that work the provider left to the event loop is not
        // missed by the read.
        test::drainEvents(1);
        return prefs_->getString(LocalizationProvider::kPreferenceKey);
    }

    std::shared_ptr<MemoryPreferences> prefs_ = std::make_shared<MemoryPreferences>();
};

TEST_F(LocalizationProviderTest, StartsInEnglishWithoutFollowingTheSystem)
{
    LocalizationProvider provider;
    EXPECT_EQ(provider.locale().name(), "en");
    EXPECT_FALSE(provider.followsSystem());
    EXPECT_EQ(AppL10n::locale().name(), "en");
}

TEST_F(LocalizationProviderTest, SetLocaleFixesTheResolvedLanguageAndStoresItsTag)
{
    LocalizationProvider provider;
    QSignalSpy changed(&provider, &LocalizationProvider::changed);
    provider.setLocale({"pt", "", "PT"});
    EXPECT_EQ(provider.locale().name(), "pt_PT");
    EXPECT_EQ(AppL10n::locale().name(), "pt_PT");
    EXPECT_EQ(stored(), "pt-PT");
    // There is no separate entry for Austria, so the resolved de is stored and not de-AT.
    provider.setLocale({"de", "", "AT"});
    EXPECT_EQ(provider.locale().name(), "de");
    EXPECT_EQ(stored(), "de");
    provider.setLocale({"de"}); // the same choice again still notifies and stores
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(prefs_->writeCount(), 3);
}

TEST_F(LocalizationProviderTest, SetLocaleIgnoresAnUnsupportedLanguage)
{
    LocalizationProvider provider;
    // Chosen before the spy exists, so the count of 0 below concerns the rejected fa alone.
    provider.setLocale({"de"});
    QSignalSpy changed(&provider, &LocalizationProvider::changed);
    provider.setLocale({"fa"});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(provider.locale().name(), "de");
    EXPECT_EQ(stored(), "de");
}

TEST_F(LocalizationProviderTest, UseSystemLocaleFollowsTheDeviceAndStoresSystem)
{
    LocalizationProvider provider;
    provider.setLocale({"fr"});
    QSignalSpy changed(&provider, &LocalizationProvider::changed);
    provider.useSystemLocale();
    EXPECT_TRUE(provider.followsSystem());
    EXPECT_EQ(provider.locale().name(), "de");
    EXPECT_EQ(AppL10n::locale().name(), "de");
    EXPECT_EQ(stored(), "system");
    EXPECT_EQ(changed.count(), 1);

    // Neither of these resolves, so the next useSystemLocale() call, which reads the new list,
    // ends at English.
    device({{"fa", "", "IR"}, {"xx"}});
    provider.useSystemLocale();
    EXPECT_EQ(provider.locale().name(), "en");
}

TEST_F(LocalizationProviderTest, AFailedWriteLeavesTheEarlierValue)
{
    LocalizationProvider provider;
    provider.setLocale({"de"});
    prefs_->setFailWrites(true);
    provider.setLocale({"fr"});
    // The language changes in memory although the write fails, while the store still holds de.
    EXPECT_EQ(provider.locale().name(), "fr");
    EXPECT_EQ(stored(), "de");
}

TEST_F(LocalizationProviderTest, StartsWithTheStoredChoiceOrFollowsTheSystem)
{
    // The expected text encodes two facts: a leading "system " means the provider follows the
    // device, and the rest is the locale in use. An unsupported fa is treated like an absent value
    // and gives the device's de, whereas nn resolves to a fixed nb.
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {std::nullopt, "system de"},
        {QStringLiteral("system"), "system de"},
        {QStringLiteral("pt-PT"), "pt_PT"},
        {QStringLiteral("sr-Latn"), "sr_Latn"},
        {QStringLiteral("ZH_hant"), "zh_Hant"},
        {QStringLiteral("fa"), "system de"},
        {QStringLiteral("nn"), "nb"},
    };
    for (const auto& [preference, expected] : cases) {
        LocalizationProvider provider;
        provider.applyStoredChoice(preference);
        const QString got =
            (provider.followsSystem() ? QStringLiteral("system ") : QString()) + provider.locale().name();
        EXPECT_EQ(got, QString::fromLatin1(expected)) << preference.value_or("<absent>").toStdString();
    }
}

TEST_F(LocalizationProviderTest, DeviceLocaleResolvesThePreferredLocales)
{
    device({{"fr", "", "CA"}, {"de"}});
    EXPECT_EQ(LocalizationProvider::deviceLocale().name(), "fr");
    device({});
    EXPECT_EQ(LocalizationProvider::deviceLocale().name(), "en");
}

TEST(LocalizationProviderNames, PickerLocalesAndLanguageNames)
{
    const auto picker = LocalizationProvider::pickerLocales();
    ASSERT_EQ(picker.size(), 46u);
    // The picker has as many locales as appLocales() but its own order, beginning with id rather
    // than ar.
    EXPECT_EQ(picker.front().name(), "id");
    EXPECT_EQ(picker[16].name(), "pt_PT");
    EXPECT_EQ(picker.back().name(), "ja");
    EXPECT_EQ(LocalizationProvider::getLanguageName({"zh", "", "TW"}),
              QString::fromUtf16(u"\u4E2D\u6587\uFF08\u7E41\u9AD4\uFF09"));
    EXPECT_EQ(LocalizationProvider::getLanguageName({"en", "", "US"}), "English");
    EXPECT_EQ(LocalizationProvider::getLanguageName({"pt", "", "BR"}), QString::fromUtf16(u"Portugu\u00EAs (Brasil)"));
    EXPECT_EQ(LocalizationProvider::getLanguageName({"sr"}), "Srpski");
    // A locale that does not resolve is shown as its tag, with a hyphen where name() uses an
    // underscore.
    EXPECT_EQ(LocalizationProvider::getLanguageName({"fa", "", "IR"}), "fa-IR");
}

TEST(AppL10nHolder, StoresTheResolutionOrEnglish)
{
    AppL10n::setLocale({"zh", "", "HK"});
    EXPECT_EQ(AppL10n::locale().name(), "zh_Hant");
    // The holder falls to English here, unlike the provider, which keeps its earlier language.
    // This also leaves English in place for later tests.
    AppL10n::setLocale({"fa"});
    EXPECT_EQ(AppL10n::locale().name(), "en");
}

} // namespace
} // namespace merovin
