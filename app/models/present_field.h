#pragma once

#include "platform/json/document_value.h"

namespace merovin {

// The field `key` of a document map, or none when it is missing or null.
inline const firestore::Value* presentField(const firestore::Map& data, const char* key)
{
    const firestore::Value* value = data.find(key);
    return value != nullptr && !value->isNull() ? value : nullptr;
}

} // namespace merovin
