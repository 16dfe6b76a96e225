#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

namespace merovin {

// Two-digit hour and minute joined by ":" (9 and 5 give "09:05").
QString campaignHhmm(int hour, int minute);
// The time of a "hour:minute" text; a missing or unreadable hour counts as 9, a minute as 0, both clamped.
QTime campaignTimeOf(const QString& text);
// The next full hour after `now`.
QDateTime campaignStartSeed(const QDateTime& now);
// The start when only a time is picked: today at `time`, or the next calendar day at that local time when
// that moment is not later than `now`.
QDateTime campaignStartAtTime(const QDateTime& now, const QTime& time);

} // namespace merovin
