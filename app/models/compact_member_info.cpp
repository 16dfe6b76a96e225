/*
 * Turns a stored date value of several possible kinds into a local calendar date, as display text
 * or as a QDate. The text form tries the kinds in turn and falls back to "-", while the QDate form
 * gives none unless the value passes the epoch-millisecond test.
 */
#include "app/models/compact_member_info.h"

#include "app/models/member_info_rules.h"

#include <QDateTime>

namespace merovin {

QString formatCompactMemberDate(const firestore::Value& value, const LocalZone& zone)
{
    const QString pattern = QStringLiteral("dd.MM.yyyy");
    if (value.isTimestamp()) {
        return zone.toLocal(value.asTimestamp().toMillis()).toString(pattern);
    }
    if (value.isInteger()) {
        return zone.toLocal(value.asInteger()).toString(pattern);
    }
    if (value.isString()) {
        const QString text = QString::fromStdString(value.asString()).trimmed();
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (parsed.isValid()) {
            // The date is taken in the text's own offset, so "2025-03-05T23:30:00Z" shows
            // 05.03.2025 whatever `zone` is.
            return parsed.date().toString(pattern);
        }
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) {
            return date.toString(pattern);
        }
    }
    return QStringLiteral("-");
}

std::optional<QDate> compactFieldDate(const firestore::Value& value, const LocalZone& zone)
{
    if (!isEpochMillisValue(value)) {
        return std::nullopt;
    }
    return zone.calendarDay(value.asInteger());
}

} // namespace merovin
