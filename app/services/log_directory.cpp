#include "app/services/log_directory.h"
#include "platform/files/owner_only.h"

#include "app/config/package_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <cstdio>
#include <mutex>

namespace merovin {

namespace {

std::optional<QString> preferredFolder()
{
    if (const auto localState = PackageIdentity::localStatePath()) {
        return QDir(*localState).filePath(QStringLiteral("Logs"));
    }
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localAppData.isEmpty()) {
        return QDir(localAppData).filePath(QStringLiteral("Merovin"));
    }
#ifndef _WIN32
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) {
        return QDir(dataHome).filePath(QStringLiteral("Merovin"));
    }
#endif
    return std::nullopt;
}

// A place of this user alone: the runtime folder on Linux (Qt makes it 0700 and checks its owner), the
// user's temporary folder on Windows.
QString fallbackFolder()
{
#ifdef _WIN32
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Merovin"));
}

// Says once per folder that the logs went elsewhere.
void tellOnce(const QString& skipped, const std::optional<QString>& chosen)
{
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard lock(mutex);
    if (told.contains(skipped)) {
        return;
    }
    told.insert(skipped);
    const QString text = chosen ? QStringLiteral("Merovin: the log folder %1 cannot be written; logging to %2\n")
                                      .arg(QDir::toNativeSeparators(skipped), QDir::toNativeSeparators(*chosen))
                                : QStringLiteral("Merovin: the log folder %1 cannot be written and no other place "
                                                 "is usable; logging is off\n")
                                      .arg(QDir::toNativeSeparators(skipped));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

bool isWritableFolder(const QString& folder)
{
    if (folder.isEmpty() || !makeOwnerOnlyFolders(folder)) {
        return false;
    }
    // Permissions alone do not tell (a read-only mount, the superuser): a file is written.
    QFile probe(QDir(folder).filePath(QStringLiteral(".write-check-%1").arg(QCoreApplication::applicationPid())));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return false;
    }
    probe.close();
    probe.remove();
    return true;
}

std::optional<QString> firstUsableFolder(const QStringList& candidates,
                                         const std::function<bool(const QString&)>& usable)
{
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && usable(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<QString> logDirectory()
{
    const auto preferred = preferredFolder();
    if (!preferred) {
        return std::nullopt;
    }
    if (isWritableFolder(*preferred)) {
        return preferred;
    }
    const auto chosen = firstUsableFolder({fallbackFolder()}, isWritableFolder);
    tellOnce(*preferred, chosen);
    return chosen;
}

} // namespace merovin
