#include "platform/files/atomic_file_write.h"
#include "platform/files/owner_only.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace merovin {

std::optional<FileWriteFailure> writeFileAtomically(const QString& path, QByteArrayView data, FileWriteOptions options)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeOwnerOnlyFolders(folder)) {
        return FileWriteFailure{folder, QStringLiteral("cannot create the folder")};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileWriteFailure{path, file.errorString()};
    }
    // The rename keeps the temporary file's mode.
    if (options.ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return FileWriteFailure{path, QStringLiteral("cannot restrict the file to its owner")};
    }
    if (file.write(data.data(), data.size()) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return FileWriteFailure{path, error};
    }
    if (!file.commit()) {
        return FileWriteFailure{path, file.errorString()};
    }
    return std::nullopt;
}

} // namespace merovin
