/*
 * Converts between epoch milliseconds and wall-clock dates in one QTimeZone, which the
 * constructors replace with UTC when it is invalid. A function-local static holds the process-wide
 * zone; setCurrent() overwrites it in place, so a reference obtained from current() sees the new
 * zone.
 */
#include "platform/async/local_zone.h"

namespace merovin {

namespace {

LocalZone& processZone()
{
    static LocalZone zone;
    return zone;
}

} // namespace

LocalZone::LocalZone() : zone_(QTimeZone::utc())
{
}

LocalZone::LocalZone(const QTimeZone& zone) : zone_(zone.isValid() ? zone : QTimeZone::utc())
{
}

LocalZone LocalZone::fromId(const QByteArray& ianaId)
{
    if (ianaId.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(ianaId)) {
        return LocalZone();
    }
    return LocalZone(QTimeZone(ianaId));
}

LocalZone LocalZone::system()
{
    return LocalZone(QTimeZone::systemTimeZone());
}

bool LocalZone::isUtc() const
{
    // Compares ids, not offsets: Europe/London in winter does not count as UTC.
    return zone_.id() == QTimeZone::utc().id();
}

QDateTime LocalZone::toLocal(qint64 epochMs) const
{
    return QDateTime::fromMSecsSinceEpoch(epochMs, zone_);
}

QDate LocalZone::calendarDay(qint64 epochMs) const
{
    return toLocal(epochMs).date();
}

int LocalZone::offsetSeconds(qint64 epochMs) const
{
    return zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone::utc()));
}

QDateTime LocalZone::startOfDay(QDate date) const
{
    return date.startOfDay(zone_);
}

QDateTime LocalZone::at(QDate date, QTime time) const
{
    QDateTime result(date, time, zone_);
    // An invalid date or time is returned as it came, since there is no wall time to shift.
    if (result.isValid() || !date.isValid() || !time.isValid()) {
        return result;
    }
    // A wall time inside a gap: read it with the offset in force before the gap, which lands after it.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    // Example: the clock jumps from 02:00 to 03:00 as the offset goes from +1 h to +2 h. For 02:30
    // the day before gives +1 h, so the instant is 01:30 UTC, which reads as 03:30 local.
    const int offsetBefore = zone_.offsetFromUtc(asUtc.addDays(-1));
    return QDateTime::fromMSecsSinceEpoch(asUtc.toMSecsSinceEpoch() - qint64(offsetBefore) * 1000, zone_);
}

const LocalZone& LocalZone::current()
{
    return processZone();
}

void LocalZone::setCurrent(const LocalZone& zone)
{
    processZone() = zone;
}

bool LocalZone::adoptDeviceZone()
{
    const QTimeZone device = QTimeZone::systemTimeZone();
    setCurrent(LocalZone(device));
    // Tells whether the device's zone was usable; when it was not, UTC has been installed by now.
    return device.isValid();
}

} // namespace merovin
