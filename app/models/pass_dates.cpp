/*
 * Reads the dates stored on passes, which come as integers, integer texts, ISO texts or
 * year-month-day texts. Each of the three readers picks a form and hands it to a shared parser,
 * and the LocalZone passed in places the result. They differ on purpose-relevant points, above all
 * in how a ten-digit number is taken, so one cannot stand in for another.
 */
#include "app/models/pass_dates.h"

#include "app/models/membership_expiration.h"

#include <QRegularExpression>
#include <QStringList>

namespace merovin {

using firestore::Value;

namespace {

// The pattern comes first because toLongLong alone would accept surrounding blanks. Digits that
// overflow 64 bits give none.
std::optional<qint64> wholeInteger(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Ten characters mean seconds: 1736035200 becomes 1736035200000, while a 13-digit value is already
// milliseconds and stays.
qint64 epochMillisOfInteger(qint64 value)
{
    return QString::number(value).size() == 10 ? value * 1000 : value;
}

// "year-month-day..." split at every "-": the first three parts as integers, at local midnight.
std::optional<QDateTime> readDayParts(const QString& text, const LocalZone& zone)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    // Parts after the third are ignored, but the third must be a bare integer: "2025-01-05-x"
    // reads, "2025-01-05 10:00" does not.
    if (parts.size() < 3) {
        return std::nullopt;
    }
    qint64 fields[3];
    for (int i = 0; i < 3; ++i) {
        const auto number = wholeInteger(parts[i]);
        if (!number) {
            return std::nullopt;
        }
        fields[i] = *number;
    }
    const QDate date = normalizedDate(fields[0], fields[1], fields[2]);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return zone.startOfDay(date);
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(const QString& text, const LocalZone& zone)
{
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the whole offset, and 9 to 11
    // its sign, hours and minutes. The offset sits inside the optional time group, so a date alone
    // cannot carry one. Renumbering a group breaks the reads below.
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const auto match = iso.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto field = [&](int index) {
        return match.captured(index).isEmpty() ? 0 : match.captured(index).toLongLong();
    };
    // Cuts or pads the fraction to milliseconds: "123456" gives 123, "5" gives 500, and a missing
    // one gives 0.
    QString fraction = match.captured(7).left(3);
    while (fraction.size() < 3) {
        fraction += QLatin1Char('0');
    }
    const QDate date = normalizedDate(field(1), field(2), field(3));
    if (!date.isValid()) {
        return std::nullopt;
    }
    const qint64 timeMs = ((field(4) * 60 + field(5)) * 60 + field(6)) * 1000 + fraction.toLongLong();
    if (match.captured(8).isEmpty()) {
        // Wall time of the zone; overflowing fields carry on into the next day.
        const QDateTime midnight(date, QTime(0, 0), QTimeZone::utc());
        // The sum is done in UTC, where each day has 24 hours, so a clock change cannot shift the
        // wall time. Hour 25 on 5 January becomes 01:00 on 6 January.
        const QDateTime wall = midnight.addMSecs(timeMs);
        return zone.at(wall.date(), wall.time());
    }
    qint64 offsetMinutes = 0;
    if (!match.captured(9).isEmpty()) {
        offsetMinutes = field(10) * 60 + field(11);
        if (match.captured(9) == QLatin1String("-")) {
            offsetMinutes = -offsetMinutes;
        }
    }
    // The offset is subtracted to reach UTC: 10:00+01:00 is 600 minutes less 60, so 09:00 UTC. A
    // "Z" has no sign group and leaves the offset at 0.
    const qint64 utcMs =
        QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() + timeMs - offsetMinutes * 60'000;
    return zone.toLocal(utcMs);
}

std::optional<QString> passValueText(const Value* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    if (value->isDouble()) {
        // Seventeen significant digits keep a double exact, so 3.0 gives "3" but 0.1 gives
        // "0.10000000000000001".
        return QString::number(value->asDouble(), 'g', 17);
    }
    if (value->isBoolean()) {
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return std::nullopt;
}

std::optional<QDateTime> readPassExpiryDate(const Value* value, const LocalZone& zone)
{
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return zone.toLocal(epochMillisOfInteger(value->asInteger()));
    }
    if (!value->isString()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->asString());
    if (text.isEmpty() || text == QLatin1String("-")) {
        return std::nullopt;
    }
    // Integers are tried before the "-" test, since a negative number contains one too. "T" must
    // also be tested before "-", as ISO texts hold both and the day split would fail on
    // "05T10:00".
    if (const auto integer = wholeInteger(text)) {
        return zone.toLocal(epochMillisOfInteger(*integer));
    }
    if (text.contains(QLatin1Char('T'))) {
        return parseIsoDateTime(text, zone);
    }
    if (text.contains(QLatin1Char('-'))) {
        return readDayParts(text, zone);
    }
    return std::nullopt;
}

std::optional<QDateTime> readPassStartDate(const Value* value, const LocalZone& zone, QString* error)
{
    const auto fail = [&](const QString& why) -> std::optional<QDateTime> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (!value) {
        return fail(QStringLiteral("no value"));
    }
    if (value->isString()) {
        const QString text = QString::fromStdString(value->asString());
        std::optional<QDateTime> read;
        if (text.contains(QLatin1Char('T'))) {
            read = parseIsoDateTime(text, zone);
        } else if (text.contains(QLatin1Char('-'))) {
            read = readDayParts(text, zone);
        } else if (const auto ms = wholeInteger(text)) {
            // Taken as milliseconds whatever its length: 1736035200 is a day in January 1970 here,
            // but in 2025 for the expiry reader.
            read = zone.toLocal(*ms);
        }
        // The error text is written on failure only; a successful read leaves the caller's string
        // as it was.
        return read ? read : fail(QStringLiteral("Invalid date format: ") + text);
    }
    if (value->isInteger()) {
        return zone.toLocal(value->asInteger());
    }
    return fail(QStringLiteral("not a date: ") + QLatin1String(Value::typeName(value->type())));
}

std::optional<QDateTime> readPassUpdateDate(const Value* value, const LocalZone& zone)
{
    if (value && value->isInteger()) {
        return zone.toLocal(value->asInteger());
    }
    const auto text = passValueText(value);
    return text ? parseIsoDateTime(*text, zone) : std::nullopt;
}

} // namespace merovin
