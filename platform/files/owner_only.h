#pragma once

#include <QString>

namespace merovin {

// Creates the folder `path` and its missing parents, each new one restricted to its owner (0700 on POSIX);
// folders that exist keep their mode. False when one cannot be created.
bool makeOwnerOnlyFolders(const QString& path);

// Creates the folder `path` (with its parents) when missing and restricts it to its owner (0700 on POSIX);
// an existing folder is tightened. False when it cannot be created or restricted.
bool ensureOwnerOnlyFolder(const QString& path);

// Creates an empty file at `path` when missing and restricts it to its owner (0600 on POSIX), so that what
// is later written into it is never readable by others. False on failure.
bool ensureOwnerOnlyFile(const QString& path);

// Restricts an existing file (0600) or folder (0700) to its owner; true when `path` does not exist.
bool restrictToOwner(const QString& path);

} // namespace merovin
