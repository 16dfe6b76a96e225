/*
 * Holds the time arithmetic of the trigger step, done in the current local zone.
 */
#include "app/screens/campaigns/wizard/trigger_rules.h"

#include "platform/async/local_zone.h"

#include <algorithm>

namespace merovin {

QString campaignHhmm(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QTime campaignTimeOf(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool hourOk = false;
    bool minuteOk = false;
    // With no colon the whole text is the hour: "7" gives 07:00. ":30" gives 09:30, and "25:70" is
    // clamped to 23:59.
    int hour = (colon < 0 ? text : text.left(colon)).toInt(&hourOk);
    int minute = colon < 0 ? 0 : text.mid(colon + 1).toInt(&minuteOk);
    if (!hourOk) {
        hour = 9;
    }
    if (!minuteOk) {
        minute = 0;
    }
    return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
}

QDateTime campaignStartSeed(const QDateTime& now)
{
    const QDateTime later = now.addSecs(3600);
    const LocalZone& zone = LocalZone::current();
    const QDateTime local = zone.toLocal(later.toMSecsSinceEpoch());
    // Cutting the minutes after adding an hour gives 15:00 for both 14:00 and 14:20.
    return zone.at(local.date(), QTime(local.time().hour(), 0));
}

QDateTime campaignStartAtTime(const QDateTime& now, const QTime& time)
{
    const LocalZone& zone = LocalZone::current();
    const QDate today = zone.calendarDay(now.toMSecsSinceEpoch());
    const QDateTime start = zone.at(today, time);
    // Adding a calendar day, not 24 hours, keeps the local time across a clock change.
    return start > now ? start : zone.at(today.addDays(1), time);
}

} // namespace merovin
