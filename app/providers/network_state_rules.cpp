/*
 * Holds the decisions behind the network state and its banner as plain functions without state:
 * how a link is named, whether it needs probing, how many probes must succeed and how a loss is
 * worded. The link label is a key as well as a text, since later decisions compare it.
 */
#include "app/providers/network_state_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/network_texts.h"

#include <QStringList>

namespace merovin {

QString connectionTypeLabel(const std::vector<LinkKind>& links)
{
    if (links.empty()) {
        return QStringLiteral("None");
    }
    switch (links.front()) {
    case LinkKind::bluetooth:
        return QStringLiteral("Bluetooth");
    case LinkKind::wifi:
        return QStringLiteral("WiFi");
    case LinkKind::ethernet:
        return QStringLiteral("Ethernet");
    case LinkKind::mobile:
        return QStringLiteral("Mobile");
    case LinkKind::none:
        return QStringLiteral("None");
    case LinkKind::vpn:
        return QStringLiteral("VPN");
    case LinkKind::other:
        break;
    }
    return QStringLiteral("Other");
}

bool linkNeedsProbe(const QString& connectionType)
{
    // Compares the exact words connectionTypeLabel returns, so renaming a label there changes
    // which links are probed. "None", "VPN" and "Unknown" all give true.
    return connectionType != QLatin1String("WiFi") && connectionType != QLatin1String("Ethernet");
}

bool probesReliable(int successes, int probes)
{
    // Adding 99 before the whole division rounds up. Three probes give 300 / 100 = 3, so all must
    // succeed; four give 367 / 100 = 3, so one may fail. With no probes, 0 are needed and the
    // result is true.
    const int needed = (probes * 67 + 99) / 100;
    return successes >= needed;
}

QString networkTimeAgo(const AppLocalizations& texts, qint64 elapsedMs)
{
    // A negative span, as after a clock set back, counts as 0 s.
    const qint64 seconds = std::max<qint64>(0, elapsedMs / 1000);
    if (seconds < 60) {
        return texts::networkTimeAgoSeconds(texts, seconds);
    }
    if (seconds < 3600) {
        return texts::networkTimeAgoMinutes(texts, seconds / 60);
    }
    // Days have to be tested before the hours below: 86399 s gives 23 hours, 86400 s gives 1 day.
    if (seconds >= 86400) {
        return texts::networkTimeAgoDays(texts, seconds / 86400);
    }
    return texts::networkTimeAgoHours(texts, seconds / 3600);
}

QString networkBannerMessage(const AppLocalizations& texts, const QString& connectionType,
                             std::optional<qint64> msSinceLost)
{
    // With type "Unknown" and no time of loss the list stays empty, and so does the message.
    QStringList parts;
    if (connectionType != QLatin1String("Unknown")) {
        parts.append(connectionType);
    }
    if (msSinceLost) {
        parts.append(texts::networkConnectionLost(texts) + QLatin1Char(' ') + networkTimeAgo(texts, *msSinceLost));
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace merovin
