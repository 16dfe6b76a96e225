/*
 * Turns a LocationInput into the JSON body that creates a location or the field map that updates
 * one. Both paths normalise the serials and order the days the same way, but differ on empty
 * values: creation leaves the key out, while an update must send a delete marker, because a key
 * missing from a partial update keeps its stored value.
 */
#include "app/models/location_writes.h"

#include "platform/json/json.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// Does not trim: a text of spaces counts as text and is written as it stands.
bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The weekday keys first, in their order, then any other key.
QStringList dayOrder(const WorkHours& hours)
{
    QStringList order;
    for (const QString& day : weekdayKeys()) {
        if (hours.count(day) != 0) {
            order.append(day);
        }
    }
    for (const auto& [day, times] : hours) {
        if (!weekdayKeys().contains(day)) {
            order.append(day);
        }
    }
    return order;
}

void setOrDelete(Map& fields, const char* key, const std::optional<QString>& text)
{
    fields.set(key, hasText(text) ? Value(utf8(*text)) : Value::deleteField());
}

} // namespace

Map workHoursValue(const WorkHours& hours)
{
    Map value;
    for (const QString& day : dayOrder(hours)) {
        // at() cannot throw here, since dayOrder returns only keys found in hours.
        const DayHours& times = hours.at(day);
        value.set(utf8(day), Map{{"start", utf8(times.start)}, {"end", utf8(times.end)}});
    }
    return value;
}

Json workHoursJson(const WorkHours& hours)
{
    Json value = Json::object();
    for (const QString& day : dayOrder(hours)) {
        const DayHours& times = hours.at(day);
        value[utf8(day)] = {{"start", utf8(times.start)}, {"end", utf8(times.end)}};
    }
    return value;
}

Json addLocationBody(const LocationInput& input, const QString& ownerId, qint64 createdMs)
{
    Json body = Json::object();
    body["name"] = utf8(input.name);
    body["userId"] = utf8(ownerId);
    body["created"] = createdMs;
    // The table holds pointers to the optionals, so *text is the optional and **text its QString.
    const std::pair<const char*, const std::optional<QString>*> texts[] = {
        {"address", &input.address},
        {"businessLocationLabel", &input.businessLocationLabel},
        {"cashRegisterLabel", &input.cashRegisterLabel},
    };
    for (const auto& [key, text] : texts) {
        if (hasText(*text)) {
            body[key] = utf8(**text);
        }
    }
    const QStringList serials = normalizeReaderSerials(input.readerSerialNumbers);
    if (!serials.isEmpty()) {
        Json list = Json::array();
        for (const QString& serial : serials) {
            list.push_back(utf8(serial));
        }
        body["readerSerialNumbers"] = std::move(list);
        // The first entry is repeated under the single key, the one parseSerials falls back to.
        // Serials " A ", "A", "B" send the list A, B and the single serial A.
        body["readerSerialNumber"] = utf8(serials.first());
    }
    if (input.workHours && !input.workHours->empty()) {
        body["workHours"] = workHoursJson(*input.workHours);
    }
    if (hasText(input.timezone)) {
        body["timezone"] = utf8(*input.timezone);
    }
    if (hasText(input.companyId)) {
        body["companyId"] = utf8(*input.companyId);
    }
    return body;
}

Map locationUpdateFields(const LocationInput& input, const QString& accountId, qint64 updatedMs)
{
    Map fields;
    fields.set("name", utf8(input.name));
    fields.set("userId", utf8(accountId));
    fields.set("updated", updatedMs);
    setOrDelete(fields, "address", input.address);
    setOrDelete(fields, "businessLocationLabel", input.businessLocationLabel);
    setOrDelete(fields, "cashRegisterLabel", input.cashRegisterLabel);
    const QStringList serials = normalizeReaderSerials(input.readerSerialNumbers);
    // Both keys go together: if just the list were deleted, parseSerials would fall back to the
    // old single serial and bring it back.
    if (serials.isEmpty()) {
        fields.set("readerSerialNumbers", Value::deleteField());
        fields.set("readerSerialNumber", Value::deleteField());
    } else {
        firestore::Array list;
        for (const QString& serial : serials) {
            list.emplace_back(utf8(serial));
        }
        fields.set("readerSerialNumbers", std::move(list));
        fields.set("readerSerialNumber", utf8(serials.first()));
    }
    // An empty map is deleted like an absent one, so clearing the last day removes the key.
    fields.set("workHours", input.workHours && !input.workHours->empty() ? Value(workHoursValue(*input.workHours))
                                                                         : Value::deleteField());
    setOrDelete(fields, "timezone", input.timezone);
    // Unlike the other optional keys, none here means untouched. This fits the result of
    // locationCompanyEdit: none keeps the stored company, "" deletes it and an id replaces it.
    if (input.companyId) {
        setOrDelete(fields, "companyId", input.companyId);
    }
    return fields;
}

} // namespace merovin
