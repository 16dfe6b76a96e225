/*
 * Carries one fact from a run to the next through a marker file: whether the first cache read came
 * back. guardFirestoreCache looks for an old marker, clears the cache if there is one, arms a new
 * marker and starts a background probe that disarms it. The order is essential, because arming
 * before looking would make a run mistake its own marker for that of the run before. The guard
 * object holds only the marker's path, so copies of it act on the same file.
 */
#include "app/services/cloud/firestore_cache_guard.h"
#include "app/utils/exception_text.h"

#include "app/log/log_format.h"
#include "app/services/cloud/firestore_cache_control.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/os/file_lock_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace merovin {

namespace {

// Reads the probe document and disarms the marker when the read has come back, either way.
QCoro::Task<> probeAndDisarm(FirestoreCacheGuard guard, std::shared_ptr<FirestoreCacheControl> control,
                             std::function<void(const QString&)> log)
{
    try {
        co_await control->readFromCache(QString::fromLatin1(FirestoreCacheGuard::kProbeDocument));
    } catch (...) {
        // The probe's result and error do not matter: only that the cache opened, which a cancelled read does not
        // tell.
        if (isCancellation(std::current_exception())) {
            // Leaving here skips disarm, so the marker stays and the next start treats this run as
            // one that died in the cache.
            throw;
        }
    }
    guard.disarm();
    log(QStringLiteral("Firestore cache opened"));
}

} // namespace

FirestoreCacheGuard FirestoreCacheGuard::inDirectory(const QString& folder)
{
    return FirestoreCacheGuard(QDir(folder).filePath(QString::fromLatin1(kMarkerName)));
}

bool FirestoreCacheGuard::previousRunDiedInFirestore() const
{
    // Only the file's existence counts; the process id and time in it are not read back.
    return QFile::exists(marker_);
}

void FirestoreCacheGuard::arm() const
{
    QFile file(marker_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Without a marker the start goes on as usual, but a crash during this run's probe goes
        // unnoticed by the next.
        return;
    }
    const QString text =
        QStringLiteral("pid %1, %2\n").arg(QCoreApplication::applicationPid()).arg(log_format::timestampNow());
    file.write(text.toUtf8());
    file.flush();
}

void FirestoreCacheGuard::disarm() const
{
    if (QFile::exists(marker_)) {
        QFile::remove(marker_);
    }
}

bool FirestoreCacheGuard::isHeldByAnotherProcess(const QString& file)
{
    const os::FileLockProbe probe = os::probeFileLock(QFile::encodeName(file).toStdString());
    // A file that cannot be locked is not yet proof of another holder. With inUse false, error
    // code 5 and a text that names no sharing conflict, the answer is false; with code 32 it is
    // true.
    if (!probe.exists || probe.lockable) {
        return false;
    }
    return probe.inUse || isFileInUseError(QString::fromStdString(probe.errorText), probe.errorCode);
}

bool FirestoreCacheGuard::isFileInUseError(const QString& errorText, int systemErrorCode)
{
    if (systemErrorCode == 32 || systemErrorCode == 33) {
        return true;
    }
    // For callers that have only a text and leave the code at 0. Lowering the case first lets
    // "errno = 32" match however the message writes it.
    const QString lower = errorText.toLower();
    return lower.contains(QLatin1String("errno = 32")) || lower.contains(QLatin1String("errno = 33")) ||
           lower.contains(QLatin1String("being used by another process")) ||
           lower.contains(QLatin1String("sharing violation"));
}

QCoro::Task<> guardFirestoreCache(const std::optional<QString>& logFolder,
                                  std::shared_ptr<FirestoreCacheControl> control,
                                  std::function<void(const QString&)> log, Clock& clock)
{
    // With either one missing no marker is written, so the next start has nothing to act on.
    if (!logFolder || !control) {
        co_return;
    }
    const FirestoreCacheGuard guard = FirestoreCacheGuard::inDirectory(*logFolder);
    try {
        if (guard.previousRunDiedInFirestore()) {
            const auto lockFile = control->lockFile();
            // When the lock file is not known, the holder cannot be checked and the clear is tried
            // directly.
            if (lockFile && FirestoreCacheGuard::isHeldByAnotherProcess(*lockFile)) {
                log(QStringLiteral(
                    "Firestore cache kept (previous run crashed in Firestore, but the cache is in use by "
                    "another process — errno 32; will retry on the next start)"));
            } else {
                std::exception_ptr failure;
                try {
                    // Limited to 10,000 ms, so a clear that hangs holds up the start for about ten
                    // seconds; running over the limit is handled like any other failed clear. The
                    // clock is used by reference here and must live until this task ends.
                    co_await withTimeout(control->clearPersistence(), FirestoreCacheGuard::kClearLimitMs, clock);
                } catch (...) {
                    if (isCancellation(std::current_exception())) {
                        // A cancellation must leave the function; kept as a failure, it would be
                        // logged as a failed clear and the marker and probe would still follow.
                        throw;
                    }
                    failure = std::current_exception();
                }
                if (!failure) {
                    log(QStringLiteral("Firestore cache cleared (previous run crashed in Firestore)"));
                } else {
                    const QString error = exceptionText(failure);
                    // Only the text is at hand, so the phrases alone decide which of the two
                    // messages is logged.
                    if (FirestoreCacheGuard::isFileInUseError(error)) {
                        log(QStringLiteral(
                                "Firestore cache kept (previous run crashed in Firestore, but the cache is in "
                                "use — errno 32; will retry on the next start): ") +
                            error);
                    } else {
                        log(QStringLiteral("Firestore cache kept (previous run crashed in Firestore; clearPersistence "
                                           "failed: ") +
                            error + QLatin1Char(')'));
                    }
                }
            }
        } else {
            log(QStringLiteral("Firestore cache kept (previous run did not crash in Firestore)"));
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            // Leaves before arm, so a marker from an earlier run is still there for the next
            // start.
            throw;
        }
        log(QStringLiteral("Firestore cache check failed, cache kept: ") + exceptionText(std::current_exception()));
    }
    // Also reached after a failed check. It has to come before the probe starts: armed later, the
    // marker could be written after disarm had run and would remain despite a good read.
    guard.arm();
    // The probe runs in the application's scope, so the caller does not wait for it. The probe
    // coroutine takes its arguments by value and so does not depend on this function's locals or
    // on the lambda.
    TaskScope::application().start([guard, control = std::move(control), log = std::move(log)]() mutable {
        return probeAndDisarm(guard, std::move(control), std::move(log));
    });
}

} // namespace merovin
