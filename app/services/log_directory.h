#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The folder of the logs and the cache marker: the package's local state folder + "Logs" for store
// builds, else "Merovin" under the local application-data folder (LOCALAPPDATA, or the user's data
// folder where that variable does not exist); none when neither is known.
std::optional<QString> logDirectory();

} // namespace merovin
