/*
 * Turns loosely typed document values into optional text, either by writing scalars and timestamps
 * out through valueText or by accepting a stored string alone.
 */
#include "app/models/member_record.h"

namespace merovin {

std::optional<QString> valueText(const firestore::Value* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    if (value->isDouble()) {
        return QString::number(value->asDouble());
    }
    if (value->isBoolean()) {
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value->isTimestamp()) {
        return QString::fromStdString(value->asTimestamp().toRfc3339());
    }
    return std::nullopt;
}

std::optional<QString> recordText(const firestore::Map& record, std::string_view key)
{
    // The lookup result needs no check here, because valueText answers a null pointer with none.
    return valueText(record.find(key));
}

std::optional<QString> recordString(const firestore::Map& record, std::string_view key)
{
    // No conversion takes place: a stored integer 42 gives none here, while recordText gives "42".
    const firestore::Value* value = record.find(key);
    return value != nullptr && value->isString() ? std::optional<QString>(QString::fromStdString(value->asString()))
                                                 : std::nullopt;
}

} // namespace merovin
