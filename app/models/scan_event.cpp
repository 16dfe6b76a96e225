/*
 * Builds a scan event from a stored document and derives edited copies and a local time from it.
 * fromFirestore reads most fields through small helpers that set how strict each one is: some
 * throw on a value of the wrong type, others turn whatever is stored into text. A missing field
 * and a null one are treated alike and end as a default or as none.
 */
#include "app/models/scan_event.h"

#include "app/models/pass_dates.h"
#include "platform/async/local_zone.h"
#include "platform/errors/error.h"

#include <stdexcept>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Being noreturn, it lets callers read the value straight after their type check without a return
// of their own.
[[noreturn]] void wrongType(const char* key)
{
    throw Error({"scan_events", "malformed"}, std::string("scan event field ") + key + " has the wrong type");
}

QString requiredText(const Map& data, const char* key, const QString& fallback)
{
    const Value* value = data.find(key);
    if (!value || value->isNull()) {
        return fallback;
    }
    if (!value->isString()) {
        wrongType(key);
    }
    return QString::fromStdString(value->asString());
}

// Keeps absence visible as none where requiredText would hide it behind a fallback; a stored empty
// string stays an empty text.
std::optional<QString> optionalText(const Map& data, const char* key)
{
    const Value* value = data.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (!value->isString()) {
        wrongType(key);
    }
    return QString::fromStdString(value->asString());
}

// Any stored type, converted to text.
std::optional<QString> anyText(const Map& data, const char* key)
{
    const Value* value = data.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    // A type that passValueText gives no text for is represented by its type name, so a stored
    // non-null value is not mistaken for a missing one.
    if (auto text = passValueText(value)) {
        return text;
    }
    return QString::fromLatin1(Value::typeName(value->type()));
}

} // namespace

// Lenient where fromFirestore is strict: before, after, completed and reward keep their defaults
// when the stored type does not fit, so an odd payload does not cost the whole event.
std::optional<ActivityPayload> ActivityPayload::fromMap(const Value* value)
{
    if (!value || !value->isMap()) {
        return std::nullopt;
    }
    const Map& map = value->asMap();
    ActivityPayload payload;
    payload.op = anyText(map, "op").value_or(QString());
    if (const Value* before = map.find("before"); before && before->isMap()) {
        payload.before = before->asMap();
    }
    if (const Value* after = map.find("after"); after && after->isMap()) {
        payload.after = after->asMap();
    }
    const Value* completed = map.find("completed");
    payload.completed = completed && completed->isBoolean() && completed->asBool();
    if (const Value* reward = map.find("reward"); reward && reward->isString()) {
        payload.reward = QString::fromStdString(reward->asString());
    }
    return payload;
}

ScanEvent ScanEvent::fromFirestore(const Map& data, const QString& id)
{
    ScanEvent event;
    event.id = id;
    event.userId = requiredText(data, "userId", QString());
    event.passId = requiredText(data, "passId", QString());
    event.templateId = requiredText(data, "templateId", QString());
    event.memberId = optionalText(data, "memberId");
    event.memberName = optionalText(data, "memberName");
    // Without the flag the event stays not valid, the field's default.
    if (const Value* valid = data.find("isValid"); valid && !valid->isNull()) {
        if (!valid->isBoolean()) {
            wrongType("isValid");
        }
        event.isValid = valid->asBool();
    }
    event.redemptionValue = requiredText(data, "redemptionValue", QString());
    // A missing time leaves 0, which scanDateTime turns into the epoch rather than an error.
    if (const Value* time = data.find("scanTime"); time && !time->isNull()) {
        if (!time->isInteger()) {
            wrongType("scanTime");
        }
        event.scanTime = time->asInteger();
    }
    // The fallback applies to a missing or null mode only; a stored empty string is kept.
    event.scanMode = requiredText(data, "scanMode", QStringLiteral("unknown"));
    event.locationId = optionalText(data, "locationId");
    event.locationName = optionalText(data, "locationName");
    if (const Value* details = data.find("validationDetails"); details && !details->isNull()) {
        if (!details->isMap()) {
            wrongType("validationDetails");
        }
        event.validationDetails = details->asMap();
    }
    // A document that names no event type counts as a scan.
    event.eventType = anyText(data, "eventType").value_or(QStringLiteral("scan"));
    event.payload = ActivityPayload::fromMap(data.find("payload"));
    event.terminalId = anyText(data, "terminalId");
    event.deviceId = anyText(data, "deviceId");
    // None is kept apart from a stored false, and a value of another type is ignored instead of
    // throwing.
    if (const Value* loyalty = data.find("isLoyalty"); loyalty && loyalty->isBoolean()) {
        event.isLoyalty = loyalty->asBool();
    }
    event.walletType = anyText(data, "walletType");
    event.rejectionReason = anyText(data, "rejectionReason");
    return event;
}

// Since an absent argument means "keep", a copy cannot set one of these fields back to none; an
// empty string does replace the value.
ScanEvent ScanEvent::copyWith(std::optional<QString> newMemberId, std::optional<QString> newMemberName,
                              std::optional<QString> newLocationName) const
{
    ScanEvent copy = *this;
    if (newMemberId) {
        copy.memberId = std::move(newMemberId);
    }
    if (newMemberName) {
        copy.memberName = std::move(newMemberName);
    }
    if (newLocationName) {
        copy.locationName = std::move(newLocationName);
    }
    return copy;
}

QDateTime ScanEvent::scanDateTime() const
{
    // The limit equals 100,000,000 days of 86,400,000 ms on either side of the epoch, both ends
    // allowed; the check comes before the zone conversion so that it never sees a larger value.
    constexpr qint64 kLimit = 8'640'000'000'000'000;
    if (scanTime > kLimit || scanTime < -kLimit) {
        throw Error({"scan_events", "out-of-range"}, "scan time outside the date-time range");
    }
    return LocalZone::current().toLocal(scanTime);
}

} // namespace merovin
