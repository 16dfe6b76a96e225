/*
 * Formats both ends of a span in UTC, so the text does not depend on the machine's time zone.
 */
#include "app/models/recorded_span.h"

#include <QDateTime>
#include <QTimeZone>

namespace merovin {

QString RecordedSpan::text() const
{
    const auto iso = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs); };
    return QStringLiteral("RecordedSpan(") + iso(startMs) + QStringLiteral(", ") + iso(endMs) + QLatin1Char(')');
}

} // namespace merovin
