#pragma once

#include <utility>
#include <vector>

#include <QString>

namespace merovin {

// The language picker's names, each in its own language, keyed by language tag, in picker order.
const std::vector<std::pair<QString, QString>>& languageNames();

} // namespace merovin
