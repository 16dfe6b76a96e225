#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace merovin {

// The time zone that all "local day" arithmetic uses: the zone adopted from the time-zone database at
// start-up, UTC when adoption failed. Tests install a zone of their choosing.
class LocalZone {
public:
    // UTC.
    LocalZone();
    // `zone` when valid, else UTC.
    explicit LocalZone(const QTimeZone& zone);
    // The zone with the IANA id `ianaId`, else UTC.
    static LocalZone fromId(const QByteArray& ianaId);
    // The device's zone from the time-zone database, else UTC.
    static LocalZone system();

    const QTimeZone& zone() const { return zone_; }
    QByteArray id() const { return zone_.id(); }
    bool isUtc() const;

    // The instant `epochMs` as a local date-time.
    QDateTime toLocal(qint64 epochMs) const;
    // The local calendar day that `epochMs` falls on.
    QDate calendarDay(qint64 epochMs) const;
    // Offset from UTC at `epochMs`, in seconds.
    int offsetSeconds(qint64 epochMs) const;

    // The first instant of the local day `date` (local midnight; the first valid time when midnight is
    // skipped by a daylight-saving change).
    QDateTime startOfDay(QDate date) const;
    qint64 startOfDayMs(QDate date) const { return startOfDay(date).toMSecsSinceEpoch(); }
    // Local midnight that begins the day holding `epochMs`.
    qint64 localMidnightMs(qint64 epochMs) const { return startOfDayMs(calendarDay(epochMs)); }
    // Local midnight that begins the next day after the one holding `epochMs`.
    qint64 nextLocalMidnightMs(qint64 epochMs) const { return startOfDayMs(calendarDay(epochMs).addDays(1)); }
    // Length of the local day `date` in milliseconds (23 or 25 hours across a daylight-saving change).
    qint64 dayLengthMs(QDate date) const { return startOfDayMs(date.addDays(1)) - startOfDayMs(date); }
    // The instant of local wall time `time` on `date`; a time skipped by a change moves forward.
    QDateTime at(QDate date, QTime time) const;

    // The process-wide zone: the one adopted at start-up or installed by a test (UTC before that).
    static const LocalZone& current();
    static void setCurrent(const LocalZone& zone);
    // Adopts the device's zone as the process-wide zone; false (and UTC) when the database has no
    // usable zone for this device.
    static bool adoptDeviceZone();

private:
    QTimeZone zone_;
};

// Installs a zone as the process-wide one for the lifetime of the guard.
class ScopedLocalZone {
public:
    explicit ScopedLocalZone(const LocalZone& zone) : previous_(LocalZone::current()) { LocalZone::setCurrent(zone); }
    explicit ScopedLocalZone(const QByteArray& ianaId) : ScopedLocalZone(LocalZone::fromId(ianaId)) {}
    ~ScopedLocalZone() { LocalZone::setCurrent(previous_); }
    ScopedLocalZone(const ScopedLocalZone&) = delete;
    ScopedLocalZone& operator=(const ScopedLocalZone&) = delete;

private:
    LocalZone previous_;
};

} // namespace merovin
