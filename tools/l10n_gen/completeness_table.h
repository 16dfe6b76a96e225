#pragma once

#include <string>

#include "tools/l10n_gen/catalogue_model.h"

namespace merovin::l10n_gen {

// A plain-text table with one row per catalogue: where its texts come from (its own file, its parent for the
// keys a derived locale does not give, or the English stand-in) and how many keys its own file gives.
// Never fails on a loaded project.
std::string completenessTable(const Project& project);

} // namespace merovin::l10n_gen
