#pragma once

#include <map>
#include <string>

#include "tools/l10n_gen/catalogue_model.h"

namespace merovin::l10n_gen {

// File name -> contents of every generated source, for a project that loaded without errors.
using GeneratedFiles = std::map<std::string, std::string>;

GeneratedFiles emitSources(const Project& project);

// The C++ name of a key's accessor (a key that is a C++ keyword gets a trailing underscore).
std::string accessorName(const std::string& key);

// "app/l10n/texts/members_texts.h" for "members": the include of an area's accessor header.
std::string areaHeaderName(const std::string& area);

// "app_localizations_pt_pt.cpp" for "pt_PT".
std::string localeSourceName(const std::string& locale);

} // namespace merovin::l10n_gen
