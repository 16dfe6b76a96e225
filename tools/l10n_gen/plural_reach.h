#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace merovin::l10n_gen {

// The counts from 0 to kReachLimit - 1 that choose each of `forms` in `locale`, by the order the catalogue uses at
// run time: an exact 0, 1 or 2 takes the zero, one or two form when there is one; otherwise the CLDR category
// decides, two falling back to few and every missing category to other.
inline constexpr std::int64_t kReachLimit = 1100;
std::map<std::string, std::vector<std::int64_t>> countsByForm(const std::string& locale,
                                                              const std::set<std::string>& forms);

} // namespace merovin::l10n_gen
