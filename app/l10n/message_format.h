#pragma once

#include <initializer_list>

#include <QString>

#include "app/l10n/catalogue_entry.h"
#include "app/l10n/message_arg.h"

namespace merovin::l10n {

// Replaces {0}, {1}, ... with the arguments' texts, each between FSI and PDI when `isolate` (right-to-left
// texts: a phone number or a name ending in a dot keeps its own order). Marks without an argument stay as
// they are.
QString substituteArguments(const QString& pattern, std::initializer_list<MessageArg> args, bool isolate = false);

// The form of a plural entry for a count: an exact zero, one or two form first where the entry has one,
// then the locale's CLDR category, a missing "two" falling to "few" and every missing form to "other".
PluralCategory choosePluralForm(const CatalogueEntry& entry, const QString& localeName, qint64 count);

// The finished text of an entry in the catalogue of `localeName`; the arguments are isolated where the
// locale writes right to left.
QString formatEntry(const CatalogueEntry& entry, const QString& localeName, std::initializer_list<MessageArg> args);

} // namespace merovin::l10n
