/*
 * Computes pass expiries by two kinds of arithmetic: elapsed milliseconds for days and weeks,
 * calendar fields for months, years and staff plans.
 */
#include "app/models/membership_expiration.h"

namespace merovin {

namespace {

constexpr qint64 kDayMs = 86'400'000;

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates towards zero, so one is taken off when a remainder is left and the
    // signs differ: -1 / 12 is 0, but the floor is -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

QDate normalizedDate(qint64 year, qint64 month, qint64 day)
{
    // Month 14 of 2024 has index 13, which carries one year and leaves index 1, February 2025.
    // Month 0 has index -1 and becomes December of the year before.
    const qint64 monthIndex = month - 1;
    const qint64 carriedYear = year + floorDiv(monthIndex, 12);
    const int normalizedMonth = static_cast<int>(monthIndex - floorDiv(monthIndex, 12) * 12) + 1;
    // Counting from the 1st keeps the starting QDate valid when the day does not exist in that
    // month.
    return QDate(static_cast<int>(carriedYear), normalizedMonth, 1).addDays(day - 1);
}

QDateTime membershipExpiration(MembershipType type, qint64 duration, DurationUnit unit, const QDateTime& start,
                               const LocalZone& zone)
{
    const QDateTime local = start.toTimeZone(zone.zone());
    const QDate date = local.date();
    if (type == MembershipType::employee) {
        return zone.at(normalizedDate(date.year() + 100, date.month(), date.day()), QTime(0, 0));
    }
    switch (unit) {
    case DurationUnit::day:
        return zone.toLocal(local.toMSecsSinceEpoch() + duration * kDayMs);
    case DurationUnit::week:
        return zone.toLocal(local.toMSecsSinceEpoch() + duration * 7 * kDayMs);
    case DurationUnit::month:
        return zone.at(normalizedDate(date.year(), date.month() + duration, date.day()), local.time());
    case DurationUnit::year:
        return zone.at(normalizedDate(date.year() + duration, date.month(), date.day()), local.time());
    }
    return local;
}

QDateTime endOfLocalDay(const QDateTime& time, const LocalZone& zone)
{
    return zone.at(time.toTimeZone(zone.zone()).date(), QTime(23, 59, 59, 999));
}

} // namespace merovin
