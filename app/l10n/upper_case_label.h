#pragma once

#include <QString>

#include "app/l10n/app_locale.h"

namespace merovin {

// The text in capitals for labels shown upper-cased, by the rules of the locale's language: Turkish and
// Azerbaijani dotted capital I, Greek without accents (diaeresis where two vowels would merge), "ß" as "SS".
QString upperCaseLabel(const QString& text, const AppLocale& locale);

// The same for a catalogue's locale name ("de", "pt_PT").
QString upperCaseLabel(const QString& text, const QString& localeName);

} // namespace merovin
