/*
 * Decides whether the reader tool is pinged, restarted or left alone after a resume, a focus
 * change or a finished ping. The first two events lead to a ping at most; only afterPing, given
 * the ping's result, can answer restart. onFocus and afterPing share veto, so a scan being
 * processed or a recent one holds both back. Nothing is remembered between calls: the caller
 * supplies the times and flags.
 */
#include "app/models/restart_policy.h"

namespace merovin {

QString restartActionName(RestartAction action)
{
    switch (action) {
    case RestartAction::restart:
        return QStringLiteral("restart");
    case RestartAction::ping:
        return QStringLiteral("ping");
    case RestartAction::skip:
        return QStringLiteral("skip");
    }
    return QString();
}

// Divisions drop the remainder: 9,999 gives "9999ms", 10,000 gives "10s" and 659,000 gives
// "10min".
QString formatReaderDuration(qint64 ms)
{
    if (ms < 10'000) {
        return QString::number(ms) + QStringLiteral("ms");
    }
    const qint64 seconds = ms / 1000;
    if (seconds >= 600) {
        return QString::number(seconds / 60) + QStringLiteral("min");
    }
    return QString::number(seconds) + QStringLiteral("s");
}

std::optional<QString> ReaderRestartPolicy::veto(bool processing, std::optional<qint64> lastScanAt, qint64 now) const
{
    if (processing) {
        return QStringLiteral("a scan result is being processed");
    }
    if (lastScanAt) {
        const qint64 elapsed = now - *lastScanAt;
        // A scan exactly 15,000 ms old no longer vetoes.
        if (elapsed < kScanQuietWindowMs) {
            return QStringLiteral("last scan ") + formatReaderDuration(elapsed) + QStringLiteral(" ago (< ") +
                   QString::number(kScanQuietWindowMs / 1000) + QStringLiteral("s)");
        }
    }
    return std::nullopt;
}

RestartDecision ReaderRestartPolicy::onResume(std::optional<qint64> lastScanAt, qint64 now, qint64 suspendedMs) const
{
    // The difference is the moment the suspend began: with now 100,000 and 70,000 suspended, a
    // scan at 40,000 is later than 30,000 and proves the reader works, so no ping is needed.
    if (lastScanAt && *lastScanAt > now - suspendedMs) {
        return {RestartAction::skip, QStringLiteral("read since the suspend")};
    }
    return {RestartAction::ping,
            QStringLiteral("resume after ") + formatReaderDuration(suspendedMs) + QStringLiteral(" suspend")};
}

RestartDecision ReaderRestartPolicy::onFocus(bool configuring, bool processing, bool restartInProgress,
                                             std::optional<qint64> lastSelfRaiseAt, std::optional<qint64> lastScanAt,
                                             qint64 now) const
{
    if (restartInProgress) {
        return {RestartAction::skip, QStringLiteral("restart already in progress")};
    }
    if (configuring) {
        return {RestartAction::skip, QStringLiteral("terminal configuration in progress")};
    }
    if (lastSelfRaiseAt) {
        const qint64 since = now - *lastSelfRaiseAt;
        // The lower bound ignores a raise stamped later than now, as happens when the clock is set
        // back; a raise exactly 3 s ago still counts.
        if (since >= 0 && since <= kSelfRaiseWindowMs) {
            return {RestartAction::skip, QStringLiteral("self-raised window (") + formatReaderDuration(since) +
                                             QStringLiteral(" after the app brought itself forward)")};
        }
    }
    if (const auto reason = veto(processing, lastScanAt, now)) {
        return {RestartAction::skip, *reason};
    }
    return {RestartAction::ping, QStringLiteral("focus")};
}

RestartDecision ReaderRestartPolicy::afterPing(bool processing, std::optional<qint64> lastScanAt, qint64 now,
                                               bool answered, const QString& reason) const
{
    if (answered) {
        return {RestartAction::skip, reason + QStringLiteral(": liveness ping answered")};
    }
    // Asked again although onFocus already did, because a scan may have started or finished while
    // the ping was out.
    if (const auto vetoed = veto(processing, lastScanAt, now)) {
        return {RestartAction::skip, reason + QStringLiteral(": ping unanswered but ") + *vetoed};
    }
    return {RestartAction::restart, reason + QStringLiteral(": liveness ping unanswered within ") +
                                        QString::number(kPingLimitMs / 1000) + QStringLiteral("s")};
}

} // namespace merovin
