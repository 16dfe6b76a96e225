#pragma once

#include "app/models/location.h"
#include "app/screens/activity/entry_logs_screen_services.h"

#include <QList>
#include <vector>

namespace merovin {

// The entry log's location filter choices: the account's locations in their order (an unnamed one
// shows as unnamed); a location without an id is left out.
QList<EntryLogLocation> entryLogLocationsOf(const std::vector<Location>& locations);

} // namespace merovin
