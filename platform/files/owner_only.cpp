#include "platform/files/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace merovin {

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

bool restrictToOwner(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isSymLink()) {
        // Never follow a link to change another file's mode.
        return false;
    }
    return QFile::setPermissions(path, info.isDir() ? kOwnerFolder : kOwnerFile);
}

bool makeOwnerOnlyFolders(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    QStringList missing;
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo(folder).exists()) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    for (const QString& each : missing) {
        // Made with the mode at once: no moment in which others may enter it.
        if (!QDir().mkdir(each, kOwnerFolder) && !QFileInfo(each).isDir()) {
            return false;
        }
    }
    return true;
}

bool ensureOwnerOnlyFolder(const QString& path)
{
    if (!makeOwnerOnlyFolders(path)) {
        return false;
    }
    return restrictToOwner(path);
}

bool ensureOwnerOnlyFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile) && !QFileInfo::exists(path)) {
            return false;
        }
    }
    return restrictToOwner(path);
}

} // namespace merovin
