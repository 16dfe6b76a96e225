/*
 * Decides when a reader that senses phones or cards but delivers no read should be soft refreshed,
 * and later restarted. noteSignal and noteRead build up or end an episode, and evaluate judges it
 * without changing anything. The caller must report an action through noteAction, because those
 * flags move evaluate from refresh to restart and keep it from repeating itself. A read, or a
 * signal more than a minute after the last kept one, clears the episode and both flags.
 */
#include "app/models/presence_signal_tracker.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace merovin {

namespace {

using Signal = PresenceSignalTracker::Signal;

// Counts per key in order of first appearance.
template <typename KeyOf>
std::vector<std::pair<QString, int>> countInOrder(const std::vector<Signal>& seen, KeyOf keyOf)
{
    std::vector<std::pair<QString, int>> counts;
    for (const Signal& signal : seen) {
        const QString key = keyOf(signal);
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == key; });
        if (found == counts.end()) {
            counts.emplace_back(key, 1);
        } else {
            ++found->second;
        }
    }
    return counts;
}

QString kindSummary(const std::vector<Signal>& seen)
{
    QStringList parts;
    for (const auto& [kind, count] : countInOrder(seen, [](const Signal& s) { return presenceSignalName(s.kind); })) {
        parts << kind + QStringLiteral("×") + QString::number(count);
    }
    return parts.join(QStringLiteral(", "));
}

QString codeSummary(const std::vector<Signal>& seen)
{
    // Signals without a code are counted together under "?".
    QStringList parts;
    for (const auto& [code, count] :
         countInOrder(seen, [](const Signal& s) { return s.code.value_or(QStringLiteral("?")); })) {
        parts << code + QStringLiteral(" ×") + QString::number(count);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString presenceSignalName(PresenceSignal kind)
{
    switch (kind) {
    case PresenceSignal::appleCallback:
        return QStringLiteral("appleCallback");
    case PresenceSignal::connectFailure:
        return QStringLiteral("connectFailure");
    case PresenceSignal::getUidFailed:
        return QStringLiteral("getUidFailed");
    case PresenceSignal::vasProtocolError:
        return QStringLiteral("vasProtocolError");
    }
    return QString();
}

QString deafReaderActionName(DeafReaderAction action)
{
    switch (action) {
    case DeafReaderAction::none:
        return QStringLiteral("none");
    case DeafReaderAction::softRefresh:
        return QStringLiteral("softRefresh");
    case DeafReaderAction::restart:
        return QStringLiteral("restart");
    }
    return QString();
}

QString DeafReaderDecision::toString() const
{
    return reason.isEmpty() ? deafReaderActionName(action)
                            : deafReaderActionName(action) + QStringLiteral(": ") + reason;
}

void PresenceSignalTracker::resetEpisode()
{
    episodeStart_.reset();
    signals_.clear();
    softRefreshTried_ = false;
    restartTried_ = false;
}

void PresenceSignalTracker::noteSignal(PresenceSignal kind, qint64 time, std::optional<QString> code)
{
    // Set ahead of the quiet test, so a signal that is then ignored still counts as activity.
    lastActivity_ = time;
    // Signals in the 5 seconds after a read cannot open an episode: after a read at 10000, one at
    // 14999 is dropped and one at 15000 is kept. A time earlier than the read is not dropped.
    if (lastRead_ && time >= *lastRead_ && time - *lastRead_ < kQuietAfterReadMs) {
        return;
    }
    // Must run before the new signal is stored, so that this signal opens the fresh episode, with
    // both actions available again.
    if (!signals_.empty() && time - signals_.back().time > kRecentWindowMs) {
        resetEpisode();
    }
    if (!episodeStart_) {
        episodeStart_ = time;
    }
    signals_.push_back({kind, time, std::move(code)});
    // Signal 201 cuts the list to 101: the first and the newest 100. The first stays because its
    // time is the episode start, from which evaluate measures its early window.
    if (static_cast<int>(signals_.size()) > kMaxSignals) {
        std::vector<Signal> kept;
        kept.reserve(kKeptNewest + 1);
        kept.push_back(signals_.front());
        kept.insert(kept.end(), signals_.end() - kKeptNewest, signals_.end());
        signals_ = std::move(kept);
    }
}

void PresenceSignalTracker::noteRead(qint64 time)
{
    lastRead_ = time;
    lastActivity_ = time;
    resetEpisode();
}

void PresenceSignalTracker::noteAction(DeafReaderAction action)
{
    if (action == DeafReaderAction::softRefresh) {
        softRefreshTried_ = true;
    } else if (action == DeafReaderAction::restart) {
        restartTried_ = true;
    }
}

bool PresenceSignalTracker::isActive(qint64 now) const
{
    return !signals_.empty() && now - signals_.back().time <= kRecentWindowMs;
}

DeafReaderDecision PresenceSignalTracker::evaluate(qint64 now, bool cardParked) const
{
    // A parked card only suspends the judgement; the episode and its signals stay for the next
    // call.
    if (!episodeStart_ || signals_.empty() || cardParked) {
        return {};
    }
    const qint64 age = now - *episodeStart_;
    const QString ageText = QString::number(age / 1000) + QStringLiteral("s");
    // After a soft refresh only a single restart can follow, once the episode is two minutes old
    // and a signal came within the last minute. The age runs from the episode start, not from the
    // refresh.
    if (softRefreshTried_) {
        if (restartTried_ || age < kRestartMinAgeMs || now - signals_.back().time > kRecentWindowMs) {
            return {};
        }
        return {DeafReaderAction::restart, kindSummary(signals_) + QStringLiteral(" for ") + ageText +
                                               QStringLiteral(" without a read, soft refresh did not help")};
    }
    // Ten connect failures within 15 seconds ask for a refresh at once, whatever the age of the
    // episode.
    std::vector<Signal> failures;
    for (const Signal& signal : signals_) {
        if (signal.kind == PresenceSignal::connectFailure && now - signal.time <= kConnectFailureWindowMs) {
            failures.push_back(signal);
        }
    }
    if (static_cast<int>(failures.size()) >= kConnectFailureCount) {
        return {DeafReaderAction::softRefresh,
                QStringLiteral("connect failing (") + codeSummary(failures) + QStringLiteral(") in ") +
                    QString::number(kConnectFailureWindowMs / 1000) + QStringLiteral("s with nothing read")};
    }
    // Taps are counted only in the first minute of the episode, so later signals do not add to
    // them.
    std::vector<Signal> early;
    for (const Signal& signal : signals_) {
        if (signal.time - *episodeStart_ <= kRecentWindowMs) {
            early.push_back(signal);
        }
    }
    int taps = 0;
    std::optional<qint64> tapStart;
    for (const Signal& signal : early) {
        // The gap is measured from the start of the tap, not from the previous signal: 0, 600 and
        // 1200 ms make two taps, since 1200 lies more than 1000 past 0.
        if (!tapStart || signal.time - *tapStart > kTapGapMs) {
            ++taps;
            tapStart = signal.time;
        }
    }
    // A single tap does not ask for a refresh, however old the episode; two need an age of 30
    // seconds.
    if (taps < 2 || age < kSoftRefreshMinAgeMs) {
        return {};
    }
    return {DeafReaderAction::softRefresh, QString::number(taps) + QStringLiteral(" taps (") + kindSummary(early) +
                                               QStringLiteral(") without a read for ") + ageText};
}

} // namespace merovin
