#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace merovin {

struct FileWriteOptions {
    // Restrict the file to its owner (read and write) before any byte goes into it.
    bool ownerOnly = false;
};

// Why a write failed: the file or folder concerned and what went wrong.
struct FileWriteFailure {
    QString path;
    QString problem;
};

// Replaces the file at `path` with `data` in one step (a temporary file beside it, renamed over it), so the
// file holds either the old or the new content. Creates the folder when missing. nullopt on success.
std::optional<FileWriteFailure> writeFileAtomically(const QString& path, QByteArrayView data,
                                                    FileWriteOptions options = {});

} // namespace merovin
