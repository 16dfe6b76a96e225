#pragma once

#include "platform/errors/error.h"
#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/write.h"
#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"

#include <string>

namespace merovin::firestore {

// A REST body that does not have the shape of the document store's wire format.
class WireFormatError : public Error {
public:
    explicit WireFormatError(const std::string& message) : Error({"cloud_firestore", "wire-format"}, message) {}
};

// The deepest a value may sit in a document: a top-level field is at depth 1, each map or array adds one.
inline constexpr int kMaxValueDepth = 20;

// Typed values: {"integerValue": "30"}, {"doubleValue": 30.0}, {"mapValue": {"fields": {...}}}, ...
// Sentinels have no wire form (they travel as field transforms): encoding one throws WireFormatError.
// Decoding throws WireFormatError for values the service never holds: nesting deeper than kMaxValueDepth,
// a latitude outside -90..90 or longitude outside -180..180, a timestamp outside years 1 to 9999, a
// nullValue that is not null.
Json encodeValue(const Value& value);
Value decodeValue(const Json& json);

// A "fields" object: field name -> typed value, in the map's order.
Json encodeFields(const Map& fields);
Map decodeFields(const Json& json);

Json encodeTimestamp(const Timestamp& timestamp);
Timestamp decodeTimestamp(const Json& json);

Json encodeDocument(const Document& document);
Document decodeDocument(const Json& json);

Json encodePrecondition(const Precondition& precondition);
Precondition decodePrecondition(const Json& json);
Json encodeFieldTransform(const FieldTransform& transform);
FieldTransform decodeFieldTransform(const Json& json);
// A commit's "writes" element.
Json encodeWrite(const Write& write);
Write decodeWrite(const Json& json);

} // namespace merovin::firestore
