/*
 * Reads document fields by expected kind and raises an error that names the place when the kind is
 * wrong. The typed readers go through one shared check, which returns null for an absent field and
 * does not return for a wrong kind, so they convert without testing again.
 */
#include "app/models/document_fields.h"

namespace merovin {

using firestore::Value;

DocumentFormatError::DocumentFormatError(const std::string& collection, const std::string& field,
                                         const std::string& found)
    : Error({collection, "malformed"}, collection + " field '" + field + "' holds " + found), collection_(collection),
      field_(field)
{
}

// The collection stays the same and the path grows: under "items[]", a wrong "price" is reported
// as "items[].price". The new reader refers to `data`, which must outlive it.
DocumentFields DocumentFields::nested(const std::string& key, const firestore::Map& data) const
{
    return DocumentFields(collection_, data, path(key));
}

void DocumentFields::wrongKind(const std::string& key, const Value& value) const
{
    throw DocumentFormatError(collection_, path(key), Value::typeName(value.type()));
}

// `holds` is the kind test to run, passed as a member function pointer. wrongKind always throws,
// so what is returned is either null or a value of the tested kind.
const Value* DocumentFields::ofKind(const char* key, bool (Value::*holds)() const) const
{
    const Value* value = present(key);
    if (value != nullptr && !(value->*holds)()) {
        wrongKind(key, *value);
    }
    return value;
}

std::optional<QString> DocumentFields::text(const char* key) const
{
    const Value* value = ofKind(key, &Value::isString);
    return value ? std::optional(QString::fromStdString(value->asString())) : std::nullopt;
}

std::optional<qint64> DocumentFields::integer(const char* key) const
{
    const Value* value = ofKind(key, &Value::isInteger);
    return value ? std::optional(qint64(value->asInteger())) : std::nullopt;
}

std::optional<double> DocumentFields::number(const char* key) const
{
    const Value* value = ofKind(key, &Value::isNumber);
    return value ? std::optional(value->asNumber()) : std::nullopt;
}

std::optional<bool> DocumentFields::flag(const char* key) const
{
    const Value* value = ofKind(key, &Value::isBoolean);
    return value ? std::optional(value->asBool()) : std::nullopt;
}

std::optional<qint64> DocumentFields::timestampMs(const char* key) const
{
    const Value* value = ofKind(key, &Value::isTimestamp);
    return value ? std::optional(qint64(value->asTimestamp().toMillis())) : std::nullopt;
}

// The pointer leads into the document's own map, not to a copy, so it is valid no longer than that
// map. Null means absent, as an empty map still gives a pointer.
const firestore::Map* DocumentFields::map(const char* key) const
{
    const Value* value = ofKind(key, &Value::isMap);
    return value ? &value->asMap() : nullptr;
}

const firestore::Array* DocumentFields::array(const char* key) const
{
    const Value* value = ofKind(key, &Value::isArray);
    return value ? &value->asArray() : nullptr;
}

} // namespace merovin
