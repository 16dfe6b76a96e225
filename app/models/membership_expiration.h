#pragma once

#include "app/models/membership_plan.h"
#include "platform/async/local_zone.h"

#include <QDateTime>

namespace merovin {

// The local date `year`-`month`-`day` with overflowing months and days carried on, as calendar
// arithmetic does (month 13 is January of the next year, 31 February is 3 March, or 2 March in a leap year).
QDate normalizedDate(qint64 year, qint64 month, qint64 day);

// The expiry of a pass issued at `start` on a plan of `type`, `duration` and `unit`, in `zone`: staff plans
// at local midnight 100 years on; days and weeks as elapsed 24-hour periods; months and years by the
// calendar with the time of day kept (a wall time skipped by a clock change moves forward).
QDateTime membershipExpiration(MembershipType type, qint64 duration, DurationUnit unit, const QDateTime& start,
                               const LocalZone& zone);

// 23:59:59.999 local time of the local date of `time`.
QDateTime endOfLocalDay(const QDateTime& time, const LocalZone& zone);

} // namespace merovin
