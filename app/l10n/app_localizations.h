#pragma once

// The text catalogue: the generated interface and classes, and how a catalogue is found for a locale.

#include <memory>
#include <string>

#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations_interface.h"
#include "platform/errors/error.h"

namespace merovin {

// Raised for a locale whose language has no catalogue.
class UnsupportedLocaleError : public Error {
public:
    explicit UnsupportedLocaleError(const std::string& message) : Error({"l10n", "unsupported-locale"}, message) {}
};

// A new catalogue object for the locale (nothing is cached). Throws UnsupportedLocaleError.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale);

// The catalogue's delegate for a localisation scope.
namespace AppLocalizationsDelegate { // NOLINT(readability-identifier-naming): stands for the delegate object
// True when the locale's language (deprecated codes replaced) has a catalogue; script and region are not looked at.
bool isSupported(const AppLocale& locale);
// The catalogue for a supported locale, made at once.
std::unique_ptr<AppLocalizations> load(const AppLocale& locale);
} // namespace AppLocalizationsDelegate

} // namespace merovin
