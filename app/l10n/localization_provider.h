#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/l10n/app_locale.h"

namespace merovin {

// The user's language choice: a fixed application locale, or following the system. One per run, created by
// the root view. Every change is stored under the preference "locale" ("system" or a tag such as "pt-PT").
class LocalizationProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString kPreferenceKey = QStringLiteral("locale");
    static inline const QString kFollowSystem = QStringLiteral("system");

    explicit LocalizationProvider(QObject* parent = nullptr);

    const AppLocale& locale() const { return locale_; }
    bool followsSystem() const { return followsSystem_; }

    // Fixes the language; a locale that does not resolve is ignored.
    void setLocale(const AppLocale& locale);
    // Follows the operating system's language from now on.
    void useSystemLocale();

    // Start-up: follows the system when the stored preference is absent, "system" or no longer resolves,
    // otherwise fixes the stored language.
    void applyStoredChoice(const std::optional<QString>& storedPreference);
    // The locale a stored preference fixes; none when the application follows the system.
    static std::optional<AppLocale> storedLocale(const std::optional<QString>& storedPreference);

    // The resolution of the operating system's preferred locales ("en" when none resolves).
    static AppLocale deviceLocale();
    // The picker's locales, in the order of the language names.
    static std::vector<AppLocale> pickerLocales();
    // The native name of the locale's language; the language tag when the table has no such entry.
    static QString getLanguageName(const AppLocale& locale);

    // Where the operating system's preferred locales come from (tests install their own; empty: the system).
    using DeviceLocalesSource = std::function<std::vector<AppLocale>()>;
    static void setDeviceLocalesSource(DeviceLocalesSource source);

signals:
    void changed();

private:
    void persist(const QString& value);

    AppLocale locale_{QStringLiteral("en")};
    bool followsSystem_ = false;
};

} // namespace merovin
