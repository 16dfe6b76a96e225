#pragma once

#include "platform/os/connectivity.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// The label of the first reported link ("None" for an empty report).
QString connectionTypeLabel(const std::vector<LinkKind>& links);

// Wi-Fi and wired links count as reliable without a probe.
bool linkNeedsProbe(const QString& connectionType);

// Reliable when the successes reach 67 % of the probes, rounded up.
bool probesReliable(int successes, int probes);

// "45s ago", "59m ago", "3h ago", "1d ago": the elapsed time in its largest whole unit.
QString networkTimeAgo(const AppLocalizations& texts, qint64 elapsedMs);

// The banner's message: the type (unless "Unknown") and "Lost" with the elapsed time, joined by " · ".
QString networkBannerMessage(const AppLocalizations& texts, const QString& connectionType,
                             std::optional<qint64> msSinceLost);

} // namespace merovin
