#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

enum class PresenceSignal { appleCallback, connectFailure, getUidFailed, vasProtocolError };
enum class DeafReaderAction { none, softRefresh, restart };

QString presenceSignalName(PresenceSignal kind);
QString deafReaderActionName(DeafReaderAction action);

struct DeafReaderDecision {
    DeafReaderAction action = DeafReaderAction::none;
    QString reason;

    // "<action>" or "<action>: <reason>"
    QString toString() const;
};

// Detects a reader that sees phones and cards but reports no read: an episode of presence signals since
// the last read, judged for one soft refresh and then one restart. Pure state; times are epoch ms.
class PresenceSignalTracker {
public:
    static constexpr qint64 kRecentWindowMs = 60'000;
    static constexpr qint64 kTapGapMs = 1'000;
    static constexpr qint64 kSoftRefreshMinAgeMs = 30'000;
    static constexpr qint64 kRestartMinAgeMs = 120'000;
    static constexpr int kConnectFailureCount = 10;
    static constexpr qint64 kConnectFailureWindowMs = 15'000;
    static constexpr qint64 kQuietAfterReadMs = 5'000;
    static constexpr int kMaxSignals = 200;
    static constexpr int kKeptNewest = 100;

    struct Signal {
        PresenceSignal kind;
        qint64 time;
        std::optional<QString> code;
    };

    void noteSignal(PresenceSignal kind, qint64 time, std::optional<QString> code = std::nullopt);
    void noteRead(qint64 time);
    void noteAction(DeafReaderAction action);
    DeafReaderDecision evaluate(qint64 now, bool cardParked) const;
    bool isActive(qint64 now) const;

    std::optional<qint64> lastRead() const { return lastRead_; }
    std::optional<qint64> lastActivity() const { return lastActivity_; }
    std::optional<qint64> episodeStart() const { return episodeStart_; }
    const std::vector<Signal>& signalsSeen() const { return signals_; }

private:
    void resetEpisode();

    std::optional<qint64> lastRead_;
    std::optional<qint64> lastActivity_;
    std::optional<qint64> episodeStart_;
    std::vector<Signal> signals_;
    bool softRefreshTried_ = false;
    bool restartTried_ = false;
};

} // namespace merovin
