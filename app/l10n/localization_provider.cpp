/*
 * Holds the chosen language and passes each change on to AppL10n, to listeners and to the
 * preference store. At start-up applyStoredChoice turns the saved text into a call of either
 * setLocale or useSystemLocale; both update the state first, then AppL10n, then emit changed(),
 * then save. The device's languages come from a replaceable source shared by all instances.
 */
#include "app/l10n/localization_provider.h"

#include <QCoroTask>
#include <QLocale>

#include "app/l10n/app_l10n.h"
#include "app/l10n/language_names.h"
#include "app/l10n/locale_resolution.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences_store.h"

namespace merovin {

namespace {

LocalizationProvider::DeviceLocalesSource& deviceSource()
{
    static LocalizationProvider::DeviceLocalesSource source;
    return source;
}

std::vector<AppLocale> systemLocales()
{
    std::vector<AppLocale> locales;
    for (const QString& tag : QLocale::system().uiLanguages())
        locales.push_back(localeFromTag(tag));
    return locales;
}

// Opens the store and writes in the background; a failure leaves the earlier value in place.
QCoro::Task<> storePreference(QString key, QString value)
{
    // The key and value are parameters by value, so the coroutine keeps its own copies across each
    // co_await even if the caller's strings are gone.
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setString(key, value);
    } catch (const std::exception&) {
    }
}

} // namespace

LocalizationProvider::LocalizationProvider(QObject* parent) : QObject(parent)
{
}

void LocalizationProvider::setLocale(const AppLocale& locale)
{
    // The resolved locale is what is kept and saved, so "pt_BR" is stored as "pt". An unresolved
    // one changes nothing and emits nothing.
    const auto resolved = resolveAppLocale(locale);
    if (!resolved)
        return;
    followsSystem_ = false;
    locale_ = *resolved;
    AppL10n::setLocale(locale_);
    AppL10n::setFollowsDevice(false);
    emit changed();
    persist(locale_.tag());
}

void LocalizationProvider::useSystemLocale()
{
    followsSystem_ = true;
    // Reads the device's languages once; locale_ does not track later changes by itself.
    locale_ = deviceLocale();
    AppL10n::setLocale(locale_);
    AppL10n::setFollowsDevice(true);
    emit changed();
    persist(kFollowSystem);
}

std::optional<AppLocale> LocalizationProvider::storedLocale(const std::optional<QString>& storedPreference)
{
    if (!storedPreference || *storedPreference == kFollowSystem)
        return std::nullopt;
    return resolveAppLocale(localeFromTag(*storedPreference));
}

// Either branch also saves, so an absent or unresolvable preference is written back as "system".
void LocalizationProvider::applyStoredChoice(const std::optional<QString>& storedPreference)
{
    if (const auto fixed = storedLocale(storedPreference)) {
        setLocale(*fixed);
    } else {
        useSystemLocale();
    }
}

AppLocale LocalizationProvider::deviceLocale()
{
    return resolveDeviceLocale(deviceSource() ? deviceSource()() : systemLocales());
}

std::vector<AppLocale> LocalizationProvider::pickerLocales()
{
    std::vector<AppLocale> locales;
    for (const auto& [tag, name] : languageNames()) {
        if (auto resolved = resolveAppLocale(localeFromTag(tag)))
            locales.push_back(*resolved);
    }
    return locales;
}

QString LocalizationProvider::getLanguageName(const AppLocale& locale)
{
    // Resolving first lets "nn" find the "nb" entry; an unresolved locale is looked up by its own
    // tag.
    const QString tag = resolveAppLocale(locale).value_or(locale).tag();
    for (const auto& [key, name] : languageNames()) {
        if (key == tag)
            return name;
    }
    return tag;
}

void LocalizationProvider::setDeviceLocalesSource(DeviceLocalesSource source)
{
    deviceSource() = std::move(source);
}

void LocalizationProvider::persist(const QString& value)
{
    // Saved in the application's scope, whoever asked.
    TaskScope::application().start([value] { return storePreference(kPreferenceKey, value); });
}

} // namespace merovin
