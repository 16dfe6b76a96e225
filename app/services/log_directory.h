#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

// The folder of the logs and the cache marker: the package's local state folder + "Logs" for store
// builds, else "Merovin" under the local application-data folder (LOCALAPPDATA, or the user's data
// folder where that variable does not exist). When that folder cannot be written, the next usable place
// (the user's own temporary or runtime folder + "Merovin"), said once on stderr; none when no place is
// usable. Looked at on every call.
std::optional<QString> logDirectory();

// The first of `candidates` that `usable` accepts; none when it accepts none.
std::optional<QString> firstUsableFolder(const QStringList& candidates,
                                         const std::function<bool(const QString&)>& usable);

// The folder exists (made when missing) and a new file can be written in it.
bool isWritableFolder(const QString& folder);

} // namespace merovin
