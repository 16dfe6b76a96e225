#include "app/models/location.h"

#include "app/models/present_field.h"

#include <QLocale>
#include <QSet>
#include <QtGlobal>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

[[noreturn]] void wrongKind(const std::string& key, const Value& value)
{
    throw LocationFormatError("location field '" + key + "' holds " + Value::typeName(value.type()));
}

std::optional<QString> optionalText(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isString()) {
        wrongKind(key, *value);
    }
    return QString::fromStdString(value->asString());
}

// The text form of a list entry or of the single serial: numbers in their decimal form.
QString textForm(const Value& value)
{
    switch (value.type()) {
    case Value::Type::string:
        return QString::fromStdString(value.asString());
    case Value::Type::integer:
        return QString::number(value.asInteger());
    case Value::Type::double_:
        return QString::number(value.asDouble(), 'g', QLocale::FloatingPointShortest);
    case Value::Type::boolean:
        return value.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QString dayTime(const Map& day, const char* key, const std::string& dayKey)
{
    const Value* value = presentField(day, key);
    if (!value) {
        return {};
    }
    if (!value->isString()) {
        wrongKind("workHours." + dayKey + "." + key, *value);
    }
    return QString::fromStdString(value->asString());
}

std::optional<WorkHours> readWorkHours(const Map& data)
{
    const Value* value = presentField(data, "workHours");
    if (!value) {
        return std::nullopt;
    }
    if (!value->isMap()) {
        wrongKind("workHours", *value);
    }
    WorkHours hours;
    for (const auto& entry : value->asMap()) {
        if (!entry.value.isMap()) {
            wrongKind("workHours." + entry.key, entry.value);
        }
        const Map& day = entry.value.asMap();
        hours[QString::fromStdString(entry.key)] = {dayTime(day, "start", entry.key), dayTime(day, "end", entry.key)};
    }
    return hours;
}

} // namespace

const QStringList& weekdayKeys()
{
    static const QStringList keys{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                                  QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                                  QStringLiteral("sunday")};
    return keys;
}

Location Location::fromFirestore(const Map& data, const QString& documentId)
{
    Location location;
    location.workHours = readWorkHours(data);
    location.id = documentId;
    location.name = optionalText(data, "name").value_or(QString());
    location.address = optionalText(data, "address");
    location.businessLocationLabel = optionalText(data, "businessLocationLabel");
    location.cashRegisterLabel = optionalText(data, "cashRegisterLabel");
    location.timezone = optionalText(data, "timezone");
    location.companyId = optionalText(data, "companyId");
    location.readerSerialNumbers = parseSerials(data);
    static_cast<void>(optionalText(data, "userId"));
    if (const Value* created = presentField(data, "created"); created && !created->isInteger()) {
        wrongKind("created", *created);
    }
    if (const Value* cameras = data.find("cameras")) {
        location.cameras = CameraConfig::fromMap(*cameras);
    }
    return location;
}

QStringList Location::parseSerials(const Map& data)
{
    if (const Value* list = data.find("readerSerialNumbers"); list != nullptr && list->isArray()) {
        QStringList serials;
        for (const Value& entry : list->asArray()) {
            const QString serial = textForm(entry).trimmed();
            if (!serial.isEmpty()) {
                serials.append(serial);
            }
        }
        if (!serials.isEmpty()) {
            return serials;
        }
    }
    if (const Value* single = presentField(data, "readerSerialNumber")) {
        const QString serial = textForm(*single).trimmed();
        if (!serial.isEmpty()) {
            return {serial};
        }
    }
    return {};
}

QStringList normalizeReaderSerials(const std::vector<std::optional<QString>>& serials)
{
    QStringList result;
    QSet<QString> seen;
    for (const std::optional<QString>& entry : serials) {
        const QString serial = entry.value_or(QString()).trimmed();
        if (serial.isEmpty() || seen.contains(serial)) {
            continue;
        }
        seen.insert(serial);
        result.append(serial);
    }
    return result;
}

QStringList normalizeReaderSerials(const QStringList& serials)
{
    std::vector<std::optional<QString>> entries(serials.begin(), serials.end());
    return normalizeReaderSerials(entries);
}

} // namespace merovin
