#include "app/models/document_fields.h"

namespace merovin {

using firestore::Value;

DocumentFormatError::DocumentFormatError(const std::string& collection, const std::string& field,
                                         const std::string& found)
    : Error({collection, "malformed"}, collection + " field '" + field + "' holds " + found), collection_(collection),
      field_(field)
{
}

DocumentFields DocumentFields::nested(const std::string& key, const firestore::Map& data) const
{
    return DocumentFields(collection_, data, path(key));
}

void DocumentFields::wrongKind(const std::string& key, const Value& value) const
{
    throw DocumentFormatError(collection_, path(key), Value::typeName(value.type()));
}

std::optional<QString> DocumentFields::text(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->isString()) {
        wrongKind(key, *value);
    }
    return QString::fromStdString(value->asString());
}

std::optional<qint64> DocumentFields::integer(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->isInteger()) {
        wrongKind(key, *value);
    }
    return qint64(value->asInteger());
}

std::optional<double> DocumentFields::number(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->isNumber()) {
        wrongKind(key, *value);
    }
    return value->asNumber();
}

std::optional<bool> DocumentFields::flag(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->isBoolean()) {
        wrongKind(key, *value);
    }
    return value->asBool();
}

std::optional<qint64> DocumentFields::timestampMs(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->isTimestamp()) {
        wrongKind(key, *value);
    }
    return value->asTimestamp().toMillis();
}

const firestore::Map* DocumentFields::map(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->isMap()) {
        wrongKind(key, *value);
    }
    return &value->asMap();
}

const firestore::Array* DocumentFields::array(const char* key) const
{
    const Value* value = present(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->isArray()) {
        wrongKind(key, *value);
    }
    return &value->asArray();
}

} // namespace merovin
