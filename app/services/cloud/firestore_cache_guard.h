#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class Clock;
class FirestoreCacheControl;

// Detects a run that ended while the document store opened its local cache: a marker file is written
// just before the first read of the cache and removed when that read has come back.
class FirestoreCacheGuard {
public:
    static constexpr const char* kMarkerName = "firestore_init_in_progress";
    static constexpr const char* kProbeDocument = "desktop_cache_probe/probe";
    static constexpr qint64 kClearLimitMs = 10'000;

    static FirestoreCacheGuard inDirectory(const QString& folder);

    const QString& markerFile() const { return marker_; }
    // The marker exists (an error counts as false).
    bool previousRunDiedInFirestore() const;
    // Writes "pid <pid>, <timestamp>" to the marker, replacing an older one; errors are ignored.
    void arm() const;
    // Deletes the marker; errors are ignored.
    void disarm() const;

    // True when another process holds a lock on the file; false when it does not exist or can be locked.
    static bool isHeldByAnotherProcess(const QString& file);
    // A sharing or lock violation (system error 32 or 33, or a text that says so).
    static bool isFileInUseError(const QString& errorText, int systemErrorCode = 0);

private:
    explicit FirestoreCacheGuard(QString marker) : marker_(std::move(marker)) {}
    QString marker_;
};

// The whole check of a start: clears the cache after a run that died in it (unless another process
// holds it), arms the marker and starts the probe read that disarms it. Does nothing without a log
// folder. Never fails; every outcome goes to `log`.
QCoro::Task<> guardFirestoreCache(const std::optional<QString>& logFolder,
                                  std::shared_ptr<FirestoreCacheControl> control,
                                  std::function<void(const QString&)> log, Clock& clock);

} // namespace merovin
