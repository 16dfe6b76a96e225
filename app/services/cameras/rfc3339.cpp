/*
 * Formats an instant as UTC text; the QDateTime overload goes through epoch milliseconds, so both
 * share one rounding.
 */
#include "app/services/cameras/rfc3339.h"

#include <QTimeZone>

namespace merovin {

QString rfc3339(const QDateTime& time)
{
    return rfc3339(time.toMSecsSinceEpoch());
}

// 1999 gives second 1. For -1 the result is -((1 + 999) / 1000) = -1, so 23:59:59 on the last day
// of 1969, where plain division would give 0.
QString rfc3339(qint64 epochMs)
{
    // Floor to the second, also before 1970.
    const qint64 seconds = epochMs >= 0 ? epochMs / 1000 : -((-epochMs + 999) / 1000);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate date = utc.date();
    const QTime clock = utc.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'));
}

} // namespace merovin
