#pragma once

#include <QString>

namespace merovin::log_rotation {

// The path with its n-th rotation number before the extension (merovin.log, 1 -> merovin.1.log);
// n = 0 gives the path itself.
QString rotatedLogPath(const QString& path, int n);
// merovin.log -> merovin.rotating.log: the file parked between the two renames of a rotation.
QString parkedLogPath(const QString& path);

// Moves the file to .1 (and .1 to .2, dropping the old .2); true when the file no longer exists and may
// be created fresh. A parked file left by an interrupted rotation is moved into the chain first.
bool rotateLogFile(const QString& path);

} // namespace merovin::log_rotation
