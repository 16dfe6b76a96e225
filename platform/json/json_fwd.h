#pragma once

#include <nlohmann/json_fwd.hpp>

namespace merovin {

// Key order is kept as written; integers and doubles stay apart. Headers that only name Json in
// declarations include this; code that builds or reads a value includes platform/json/json.h.
using Json = nlohmann::ordered_json;

} // namespace merovin
