#pragma once

#include <QString>
#include <optional>

namespace merovin {

enum class RestartAction { restart, ping, skip };

QString restartActionName(RestartAction action);

struct RestartDecision {
    RestartAction action = RestartAction::skip;
    QString reason;

    // "<action>: <reason>"
    QString toString() const { return restartActionName(action) + QStringLiteral(": ") + reason; }
};

// A duration for log texts: "<ms>ms" below 10 s, "<m>min" from 600 s on, else "<s>s".
QString formatReaderDuration(qint64 ms);

// When a restart of the reader tool would disturb a scan at the desk. Pure; times are epoch milliseconds.
class ReaderRestartPolicy {
public:
    static constexpr qint64 kSelfRaiseWindowMs = 3'000;
    static constexpr qint64 kScanQuietWindowMs = 15'000;
    static constexpr qint64 kPingLimitMs = 2'000;

    // The reason a restart must wait, or none.
    std::optional<QString> veto(bool processing, std::optional<qint64> lastScanAt, qint64 now) const;
    RestartDecision onResume(std::optional<qint64> lastScanAt, qint64 now, qint64 suspendedMs) const;
    RestartDecision onFocus(bool configuring, bool processing, bool restartInProgress,
                            std::optional<qint64> lastSelfRaiseAt, std::optional<qint64> lastScanAt, qint64 now) const;
    RestartDecision afterPing(bool processing, std::optional<qint64> lastScanAt, qint64 now, bool answered,
                              const QString& reason) const;
};

} // namespace merovin
