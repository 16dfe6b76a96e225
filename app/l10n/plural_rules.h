#pragma once

#include <QString>

#include "app/l10n/catalogue_entry.h"

namespace merovin::l10n {

// The CLDR plural category of a whole number for a locale name ("en", "hr", "pt_PT"), from ICU; other for a
// negative number.
PluralCategory pluralCategory(const QString& localeName, qint64 count);

} // namespace merovin::l10n
