/*
 * Builds a Location from its stored document and cleans up card reader serial lists. fromFirestore
 * reads through DocumentFields, which checks kinds, but hands the raw map to parseSerials, which
 * skips unusable serials instead of rejecting the document. Reading keeps duplicate serials;
 * normalizeReaderSerials removes them in a separate step.
 */
#include "app/models/location.h"

#include "app/models/document_fields.h"
#include "app/models/present_field.h"

#include <QLocale>
#include <QSet>
#include <QtGlobal>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

constexpr const char* kCollection = "locations";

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

// No workHours map gives no value, while an empty map gives an engaged but empty WorkHours, so the
// two stay distinguishable.
std::optional<WorkHours> readWorkHours(const DocumentFields& fields)
{
    const Map* days = fields.map("workHours");
    if (!days) {
        return std::nullopt;
    }
    const DocumentFields dayFields = fields.nested("workHours", *days);
    WorkHours hours;
    for (const auto& entry : *days) {
        // asMap() below needs a map, so a day of another kind has to end here, through the
        // exception that fromFirestore documents.
        if (!entry.value.isMap()) {
            dayFields.wrongKind(entry.key, entry.value);
        }
        const DocumentFields day = dayFields.nested(entry.key, entry.value.asMap());
        // A missing start or end becomes "", so a day with neither is still listed.
        hours[QString::fromStdString(entry.key)] = {day.text("start").value_or(QString()),
                                                    day.text("end").value_or(QString())};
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
    const DocumentFields fields(kCollection, data);
    Location location;
    location.workHours = readWorkHours(fields);
    location.id = documentId;
    location.name = fields.text("name").value_or(QString());
    location.address = fields.text("address");
    location.businessLocationLabel = fields.text("businessLocationLabel");
    location.cashRegisterLabel = fields.text("cashRegisterLabel");
    location.timezone = fields.text("timezone");
    location.companyId = fields.text("companyId");
    // Takes data rather than fields, because a serial may be stored as a text or as a number.
    location.readerSerialNumbers = parseSerials(data);
    // Checked for their kinds only.
    static_cast<void>(fields.text("userId"));
    static_cast<void>(fields.integer("created"));
    if (const Value* cameras = data.find("cameras")) {
        location.cameras = CameraConfig::fromMap(*cameras);
    }
    return location;
}

// Falls back to the single serial also when the list exists but holds nothing usable. For example
// [" A1 ", "", 42, "A1"] gives A1, 42, A1, while [""] with a single serial "B7" gives B7.
QStringList Location::parseSerials(const Map& data)
{
    if (const Value* list = data.find("readerSerialNumbers"); list != nullptr && list->isArray()) {
        QStringList serials;
        for (const Value& entry : list->asArray()) {
            // Kinds without a text form, such as maps, come back empty from textForm and are
            // dropped by the check below.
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

// The result keeps input order, with the set serving just the lookup: " A ", none, "B", "A" gives
// A, B. Comparison is case-sensitive, so "a1" and "A1" both stay.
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
    // Wrapping the entries as optionals selects the other overload, so both share one set of
    // rules.
    std::vector<std::optional<QString>> entries(serials.begin(), serials.end());
    return normalizeReaderSerials(entries);
}

} // namespace merovin
