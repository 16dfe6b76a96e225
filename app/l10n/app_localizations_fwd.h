#pragma once

// The text catalogue declared only, for the area accessor headers (app/l10n/texts/<area>_texts.h) and for code
// that passes a catalogue on: a new key changes neither.

class QString;

namespace merovin {

class AppLocalizations;

namespace texts {
// The canonical name of the catalogue's locale, as AppLocalizations::localeName().
const QString& localeName(const AppLocalizations& texts);
} // namespace texts

} // namespace merovin
