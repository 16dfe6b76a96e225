/*
 * Grades a door's link from the terminal, an optional live status and the current time, or gives
 * no grade. An online status settles it; otherwise the age of one timestamp decides, and both age
 * limits include their end point.
 */
#include "app/models/door_link.h"

namespace merovin {

namespace {

constexpr qint64 kFreshMs = 45'000;
constexpr qint64 kLaggingMs = 600'000;

} // namespace

QString doorLinkName(DoorLink link)
{
    switch (link) {
    case DoorLink::connected:
        return QStringLiteral("connected");
    case DoorLink::lagging:
        return QStringLiteral("lagging");
    case DoorLink::disconnected:
        break;
    }
    return QStringLiteral("disconnected");
}

std::optional<DoorLink> doorLinkOf(const Terminal& terminal, const std::optional<ControllerStatus>& status,
                                   qint64 nowMs)
{
    if (terminal.kind != TerminalKind::zkteco) {
        return std::nullopt;
    }
    // A status without a last-seen time falls back on the record's, so the age below can pair a
    // live status with the record's timestamp.
    const std::optional<qint64> seen = status && status->lastSeenAt ? status->lastSeenAt : terminal.lastSeenAt;
    if (!status && !seen) {
        return std::nullopt;
    }
    if (status && status->online) {
        return DoorLink::connected;
    }
    if (!seen) {
        return DoorLink::disconnected;
    }
    const qint64 age = nowMs - *seen;
    if (age <= kFreshMs) {
        // At an age of 45,000 ms the record alone still reads connected; from 45,001 to 600,000 ms
        // it reads lagging.
        return status ? DoorLink::lagging : DoorLink::connected;
    }
    return age <= kLaggingMs ? DoorLink::lagging : DoorLink::disconnected;
}

} // namespace merovin
