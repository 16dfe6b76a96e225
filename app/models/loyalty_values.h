#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>

namespace merovin::loyalty_values {

// The map under `key`, else nullptr; lives as long as `map`.
const firestore::Map* mapAt(const firestore::Map* map, const char* key);
// A number truncated toward zero; none for any other value.
std::optional<int> truncatedNumber(const firestore::Value* value);
// A number truncated, or a text that parses as an integer; none otherwise.
std::optional<int> integerOrText(const firestore::Value* value);
// A value's text form: texts as they are, numbers in their shortest form, booleans as true/false; none for
// a missing or null value and for other types.
std::optional<QString> textForm(const firestore::Value* value);
// A text parsed as a number, none when it is not one.
std::optional<double> parseNumber(const QString& text);
// A number in its plain form: 120 stays 120, 12.5 stays 12.5.
QString numberText(double value);

} // namespace merovin::loyalty_values
