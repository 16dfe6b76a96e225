#pragma once

#include "app/models/location.h"
#include "app/models/terminal.h"

#include <vector>

namespace merovin {

// The ids of `locations`.
QSet<QString> locationIds(const std::vector<Location>& locations);

// The rows of the doors tab: the locations with cameras or with a terminal at them, by lower-cased name,
// then a row of empty id named `unknownName` when some terminal is at no known location.
std::vector<Location> locationsToList(const std::vector<Location>& locations, const std::vector<Terminal>& terminals,
                                      const QString& unknownName);

} // namespace merovin
