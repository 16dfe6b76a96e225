#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/l10n_gen/catalogue_model.h"

namespace merovin::l10n_gen {

// The parsed input files of one generator run.
struct Sources {
    nlohmann::ordered_json keys;                               // the key list with the English texts
    nlohmann::ordered_json locales;                            // the catalogue classes
    nlohmann::ordered_json standIns;                           // locales still generated from the English texts
    nlohmann::ordered_json areas;                              // the accessor headers, by the keys' first words
    std::map<std::string, nlohmann::ordered_json> localeFiles; // a locale's own texts, by locale name
    std::map<std::string, std::string> settings;               // build settings named in texts
};

struct LoadResult {
    Project project;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Reads and checks everything: the build must stop on any error reported here.
LoadResult loadProject(const Sources& sources);

} // namespace merovin::l10n_gen
