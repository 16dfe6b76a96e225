/*
 * Checks the freeze duration a user types and works out the dates a freeze leads to.
 * checkFreezeDuration is the gate: freezePreviewOf passes it before using the number, whereas
 * freezeDates takes its days as given, so its callers must have checked them. Both shift by the
 * same 24-hour steps.
 */
#include "app/models/pass_freeze_rules.h"

#include "app/models/membership_expiration.h"
#include "app/models/pass_dates.h"

#include <QRegularExpression>

namespace merovin {

namespace {

// The LL keeps products in 64 bits; 365 days are 31,536,000,000 ms, too many for 32.
constexpr qint64 kDayMs = 24LL * 3'600'000;
constexpr qint64 kMaxFreezeDays = 365;

} // namespace

FreezeDates freezeDates(const QDateTime& validUntil, qint64 days, qint64 startMs, bool endOfDay, const LocalZone& zone)
{
    FreezeDates dates;
    // A 30-day freeze started on 5 January at 10:00 gives 4 February at 00:00, as the time of day
    // is dropped after the shift.
    dates.validFrom = zone.startOfDay(zone.calendarDay(startMs + days * kDayMs));
    dates.validUntil = zone.toLocal(validUntil.toMSecsSinceEpoch() + days * kDayMs);
    if (endOfDay) {
        // Must follow the shift, so that the end is taken of the new day and not the old one.
        dates.validUntil = endOfLocalDay(dates.validUntil, zone);
    }
    return dates;
}

FreezeDurationCheck checkFreezeDuration(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return FreezeDurationCheck::required;
    }
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    bool ok = false;
    const qint64 days = trimmed.toLongLong(&ok);
    // The digits pattern refuses signs such as "+5", which toLongLong accepts. "0" is invalid and
    // "366" too long, while a number beyond 64 bits fails the parse and is invalid as well.
    if (!digits.match(trimmed).hasMatch() || !ok || days < 1) {
        return FreezeDurationCheck::invalid;
    }
    return days > kMaxFreezeDays ? FreezeDurationCheck::tooLong : FreezeDurationCheck::accepted;
}

std::optional<QString> freezeDurationMessage(const QString& text, const FreezeDurationMessages& messages)
{
    switch (checkFreezeDuration(text)) {
    case FreezeDurationCheck::accepted:
        return std::nullopt;
    case FreezeDurationCheck::required:
        return messages.required;
    case FreezeDurationCheck::tooLong:
        return messages.tooLong;
    case FreezeDurationCheck::invalid:
        break;
    }
    return messages.invalid;
}

// Applies no range, so "400" gives 400 and "-3" gives -3; call checkFreezeDuration first when the
// limits matter.
qint64 freezeDurationDays(const QString& text)
{
    bool ok = false;
    const qint64 days = text.trimmed().toLongLong(&ok);
    return ok ? days : 0;
}

std::optional<FreezePreview> freezePreviewOf(const firestore::Map& pass, const QString& text, qint64 nowMs,
                                             const LocalZone& zone)
{
    if (checkFreezeDuration(text) != FreezeDurationCheck::accepted) {
        return std::nullopt;
    }
    const qint64 days = freezeDurationDays(text);
    const firestore::Value* expiry = nullptr;
    for (const char* group : {"customFields", "templateFields"}) {
        const firestore::Value* fields = pass.find(group);
        if (expiry == nullptr && fields && fields->isMap()) {
            expiry = fields->asMap().find("validUntil");
        }
    }
    // The update reader takes integers as milliseconds whatever their length, and "-" gives no
    // date, hence no preview.
    const std::optional<QDateTime> until = readPassUpdateDate(expiry, zone);
    if (!until) {
        return std::nullopt;
    }
    FreezePreview preview;
    preview.today = zone.calendarDay(nowMs);
    // The same sum as validFrom in freezeDates, so the previewed resume day agrees with it when
    // both start from the same moment.
    preview.resume = zone.calendarDay(nowMs + days * kDayMs);
    preview.newExpiry = zone.calendarDay(until->toMSecsSinceEpoch() + days * kDayMs);
    return preview;
}

} // namespace merovin
