/*
 * Translates values, documents, preconditions, transforms and writes to and from the typed JSON of
 * the Firestore REST API. Encoding and decoding mirror each other: a write contains a document, a
 * document contains fields, and fields contain values that may nest further. Decoding checks
 * shapes and ranges on the way down and reports bad input as WireFormatError, with small helpers
 * such as member, stringOf and numberOf doing the checks. The functions keep no state, so they can
 * be called in any order.
 */
#include "platform/firebase/firestore/wire_format.h"

#include "platform/json/json.h"

#include <QByteArray>
#include <cmath>
#include <limits>

namespace merovin::firestore {

namespace {

// The result refers into json, so json must outlive it. Testing for an object here also lets
// callers use find on the same json afterwards.
const Json& member(const Json& json, const char* key)
{
    if (!json.is_object()) {
        throw WireFormatError(std::string("expected an object holding \"") + key + "\"");
    }
    const auto it = json.find(key);
    if (it == json.end()) {
        throw WireFormatError(std::string("missing \"") + key + "\"");
    }
    return *it;
}

// Returns a reference into json, not a copy; what is used only to name the member in the error.
const std::string& stringOf(const Json& json, const char* what)
{
    if (!json.is_string()) {
        throw WireFormatError(std::string(what) + " must be a string");
    }
    return json.get_ref<const std::string&>();
}

double numberOf(const Json& json, const char* what)
{
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // JSON has no literals for these three, so they travel as strings. Any other string, even
        // "1.5", is refused.
        if (text == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    throw WireFormatError(std::string(what) + " must be a number");
}

// The counterpart of numberOf: non-finite numbers become the strings it recognises, because a JSON
// number cannot express them.
Json encodeDouble(double d)
{
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d > 0 ? "Infinity" : "-Infinity";
    }
    return d;
}

int64_t parseInteger(const Json& json)
{
    // Takes a bare JSON integer as well as the usual decimal string. A fractional number such as
    // 1.5 falls through to stringOf and is refused there.
    if (json.is_number_integer()) {
        return json.get<int64_t>();
    }
    const auto& text = stringOf(json, "integerValue");
    std::size_t used = 0;
    long long value = 0;
    // stoll reports both non-numeric text and overflow by exception, and both become a
    // WireFormatError here.
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        throw WireFormatError("integerValue out of range or not a number: " + text);
    }
    // stoll stops quietly at the first character it cannot use: "12x" yields 12 with used at 2,
    // while the text has 3 characters.
    if (used != text.size()) {
        throw WireFormatError("integerValue not a number: " + text);
    }
    return value;
}

Json encodeArray(const Array& values)
{
    Json list = Json::array();
    for (const auto& v : values) {
        list.push_back(encodeValue(v));
    }
    return list;
}

Value decodeValueAt(const Json& json, int depth);
Map decodeFieldsAt(const Json& json, int depth);

// depth is the level of the elements, not of the array around them; the caller has already added
// one. A null list counts as empty.
Array decodeArrayAt(const Json& json, int depth)
{
    Array values;
    if (json.is_null()) {
        return values;
    }
    if (!json.is_array()) {
        throw WireFormatError("expected an array of values");
    }
    for (const auto& element : json) {
        values.push_back(decodeValueAt(element, depth));
    }
    return values;
}

Array decodeArray(const Json& json)
{
    // Used for transform operands, which belong to no enclosing value and therefore start at level
    // 1.
    return decodeArrayAt(json, 1);
}

// Years 1 to 9999 (0001-01-01T00:00:00Z to 9999-12-31T23:59:59.999999999Z).
constexpr int64_t kMinTimestampSeconds = -62'135'596'800;
constexpr int64_t kMaxTimestampSeconds = 253'402'300'799;

// Both input forms of decodeTimestamp end here, so neither can bring in a time outside the range.
// Negative seconds are fine for dates before 1970, but nanos must still be 0 to 999999999,
// counting forward from that second.
Timestamp checkedTimestamp(const Timestamp& timestamp)
{
    if (timestamp.seconds < kMinTimestampSeconds || timestamp.seconds > kMaxTimestampSeconds || timestamp.nanos < 0 ||
        timestamp.nanos > 999'999'999) {
        throw WireFormatError("timestamp out of range: years 1 to 9999 only");
    }
    return timestamp;
}

double coordinateOf(const Json& body, const char* name, double bound)
{
    // An absent coordinate means 0, so an empty geoPointValue object decodes to latitude 0,
    // longitude 0.
    if (!body.contains(name)) {
        return 0;
    }
    const double value = numberOf(body[name], name);
    // Written as a negated range test because every comparison with NaN is false: NaN, which
    // numberOf accepts, is refused here, whereas testing value < -bound || value > bound would let
    // it through.
    if (!(value >= -bound && value <= bound)) {
        throw WireFormatError(std::string(name) + " out of range: -" + std::to_string(static_cast<int>(bound)) +
                              " to " + std::to_string(static_cast<int>(bound)));
    }
    return value;
}

std::vector<FieldPath> decodeFieldPaths(const Json& json)
{
    std::vector<FieldPath> paths;
    const auto it = json.find("fieldPaths");
    // A missing or null list gives no paths rather than an error. decodeWrite then stores a mask
    // that is present but empty, which is not the same as having no mask.
    if (it == json.end() || it->is_null()) {
        return paths;
    }
    if (!it->is_array()) {
        throw WireFormatError("fieldPaths must be an array");
    }
    for (const auto& text : *it) {
        auto path = FieldPath::tryParse(stringOf(text, "field path"));
        if (!path) {
            throw WireFormatError("invalid field path: " + text.get<std::string>());
        }
        paths.push_back(*std::move(path));
    }
    return paths;
}

FieldPath decodeFieldPath(const Json& json)
{
    auto path = FieldPath::tryParse(stringOf(json, "fieldPath"));
    if (!path) {
        throw WireFormatError("invalid field path: " + json.get<std::string>());
    }
    return *std::move(path);
}

} // namespace

Json encodeTimestamp(const Timestamp& timestamp)
{
    return timestamp.toRfc3339();
}

Timestamp decodeTimestamp(const Json& json)
{
    // Tells the two accepted forms apart: an object is read by parts, and anything else must be an
    // RFC 3339 string.
    if (json.is_object()) { // {"seconds": "...", "nanos": n} is accepted too
        Timestamp t;
        if (json.contains("seconds")) {
            t.seconds = parseInteger(json["seconds"]);
        }
        if (json.contains("nanos")) {
            const int64_t nanos = parseInteger(json["nanos"]);
            // Tested while still 64 bits wide. Narrowed first, 4294967296 would turn into 0 and
            // pass the later check.
            if (nanos < 0 || nanos > 999'999'999) {
                throw WireFormatError("timestamp nanos out of range");
            }
            t.nanos = static_cast<int32_t>(nanos);
        }
        return checkedTimestamp(t);
    }
    auto parsed = Timestamp::parseRfc3339(stringOf(json, "timestamp"));
    if (!parsed) {
        throw WireFormatError("invalid timestamp: " + json.get<std::string>());
    }
    return checkedTimestamp(*parsed);
}

// The result is an object with one member whose key names the type; decodeValueAt relies on
// exactly that shape. Arrays and maps recurse through encodeArray and encodeFields.
Json encodeValue(const Value& value)
{
    switch (value.type()) {
    case Value::Type::null:
        return {{"nullValue", nullptr}};
    case Value::Type::boolean:
        return {{"booleanValue", value.asBool()}};
    case Value::Type::integer:
        // Sent as a decimal string, since many JSON readers hold numbers as doubles and would lose
        // digits beyond 2^53.
        return {{"integerValue", std::to_string(value.asInteger())}};
    case Value::Type::double_:
        return {{"doubleValue", encodeDouble(value.asDouble())}};
    case Value::Type::timestamp:
        return {{"timestampValue", encodeTimestamp(value.asTimestamp())}};
    case Value::Type::string:
        return {{"stringValue", value.asString()}};
    case Value::Type::bytes: {
        const auto& data = value.asBytes().data;
        // The size is passed explicitly, so zero bytes within the data are kept.
        const auto encoded = QByteArray(data.data(), static_cast<qsizetype>(data.size())).toBase64();
        return {{"bytesValue", encoded.toStdString()}};
    }
    case Value::Type::reference:
        return {{"referenceValue", value.asReference().name}};
    case Value::Type::geoPoint: {
        Json point = Json::object();
        point["latitude"] = encodeDouble(value.asGeoPoint().latitude);
        point["longitude"] = encodeDouble(value.asGeoPoint().longitude);
        return {{"geoPointValue", point}};
    }
    case Value::Type::array: {
        Json body = Json::object();
        // An empty array is sent as an empty body without "values". The decoder reads the missing
        // member as an empty array, so the value survives a round trip; maps do the same with
        // "fields".
        if (!value.asArray().empty()) {
            body["values"] = encodeArray(value.asArray());
        }
        return {{"arrayValue", body}};
    }
    case Value::Type::map: {
        Json body = Json::object();
        if (!value.asMap().empty()) {
            body["fields"] = encodeFields(value.asMap());
        }
        return {{"mapValue", body}};
    }
    // Sentinels leave the switch for the throw below. They have to be turned into field transforms
    // before a map is encoded, or the whole encoding fails.
    case Value::Type::sentinel:
        break;
    }
    throw WireFormatError("a field-value sentinel has no wire value");
}

Value decodeValue(const Json& json)
{
    return decodeValueAt(json, 1);
}

namespace {

// depth is 1 for an outermost value and grows by one with each array or map around it. In [[7]]
// the outer array is level 1, the inner one level 2 and the 7 level 3.
Value decodeValueAt(const Json& json, int depth)
{
    // Checked on entry, before any recursion, so deeply nested input ends in an error instead of
    // exhausting the stack.
    if (depth > kMaxValueDepth) {
        throw WireFormatError("a value is nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
    }
    // Exactly one member is required, because the code below takes the first key as the type and
    // would silently ignore a second one.
    if (!json.is_object() || json.size() != 1) {
        throw WireFormatError("a typed value is an object with exactly one member");
    }
    const auto member = json.begin();
    const std::string& key = member.key();
    const Json& body = member.value();
    if (key == "nullValue") {
        // The enum name "NULL_VALUE" is accepted beside a JSON null.
        if (!body.is_null() && body != "NULL_VALUE") {
            throw WireFormatError("nullValue must be null");
        }
        return nullptr;
    }
    if (key == "booleanValue") {
        if (!body.is_boolean()) {
            throw WireFormatError("booleanValue must be true or false");
        }
        return body.get<bool>();
    }
    if (key == "integerValue") {
        return parseInteger(body);
    }
    if (key == "doubleValue") {
        // The key decides the type, not the look of the number: {"doubleValue": 1} stays a double,
        // and encodes as one again.
        return numberOf(body, "doubleValue");
    }
    if (key == "timestampValue") {
        return decodeTimestamp(body);
    }
    if (key == "stringValue") {
        return stringOf(body, "stringValue");
    }
    if (key == "bytesValue") {
        const auto& text = stringOf(body, "bytesValue");
        // By default Qt skips characters that are not base64; the abort option turns them into a
        // failure, so damaged data is not decoded to something else.
        auto decoded =
            QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw WireFormatError("bytesValue is not base64");
        }
        return Bytes{decoded.decoded.toStdString()};
    }
    if (key == "referenceValue") {
        return Reference{stringOf(body, "referenceValue")};
    }
    if (key == "geoPointValue") {
        GeoPoint point;
        if (!body.is_object()) {
            throw WireFormatError("geoPointValue must be an object");
        }
        point.latitude = coordinateOf(body, "latitude", 90);
        point.longitude = coordinateOf(body, "longitude", 180);
        return point;
    }
    if (key == "arrayValue") {
        if (!body.is_object()) {
            throw WireFormatError("arrayValue must be an object");
        }
        const auto it = body.find("values");
        // The elements lie one level deeper than this array. The array itself has already been
        // counted, even when it is empty.
        return it == body.end() ? Array{} : decodeArrayAt(*it, depth + 1);
    }
    if (key == "mapValue") {
        if (!body.is_object()) {
            throw WireFormatError("mapValue must be an object");
        }
        const auto it = body.find("fields");
        return it == body.end() ? Map{} : decodeFieldsAt(*it, depth + 1);
    }
    throw WireFormatError("unknown value type: " + key);
}

// Shared by document fields, which start at level 1, and by map values, which pass their own level
// plus one. Null counts as no fields, as it does for arrays.
Map decodeFieldsAt(const Json& json, int depth)
{
    Map fields;
    if (json.is_null()) {
        return fields;
    }
    if (!json.is_object()) {
        throw WireFormatError("fields must be an object");
    }
    for (const auto& [key, value] : json.items()) {
        fields.set(key, decodeValueAt(value, depth));
    }
    return fields;
}

} // namespace

// Throws if any value, at any depth, is a sentinel, because encodeValue does.
Json encodeFields(const Map& fields)
{
    Json out = Json::object();
    for (const auto& entry : fields) {
        out[entry.key] = encodeValue(entry.value);
    }
    return out;
}

Map decodeFields(const Json& json)
{
    return decodeFieldsAt(json, 1);
}

Json encodeDocument(const Document& document)
{
    Json out = Json::object();
    // An unnamed document is written without "name" rather than with an empty string, while
    // "fields" is present even when empty.
    if (!document.name.empty()) {
        out["name"] = document.name;
    }
    out["fields"] = encodeFields(document.fields);
    if (document.createTime) {
        out["createTime"] = encodeTimestamp(*document.createTime);
    }
    if (document.updateTime) {
        out["updateTime"] = encodeTimestamp(*document.updateTime);
    }
    return out;
}

// Every member is optional, and an absent one leaves the default in place. A caller that needs a
// name must check for it, as decodeWrite does.
Document decodeDocument(const Json& json)
{
    if (!json.is_object()) {
        throw WireFormatError("a document must be an object");
    }
    Document document;
    if (const auto it = json.find("name"); it != json.end()) {
        document.name = stringOf(*it, "name");
    }
    if (const auto it = json.find("fields"); it != json.end()) {
        document.fields = decodeFields(*it);
    }
    if (const auto it = json.find("createTime"); it != json.end()) {
        document.createTime = decodeTimestamp(*it);
    }
    if (const auto it = json.find("updateTime"); it != json.end()) {
        document.updateTime = decodeTimestamp(*it);
    }
    return document;
}

Json encodePrecondition(const Precondition& precondition)
{
    Json out = Json::object();
    if (precondition.exists) {
        out["exists"] = *precondition.exists;
    }
    if (precondition.updateTime) {
        out["updateTime"] = encodeTimestamp(*precondition.updateTime);
    }
    return out;
}

Precondition decodePrecondition(const Json& json)
{
    Precondition precondition;
    if (!json.is_object()) {
        throw WireFormatError("currentDocument must be an object");
    }
    if (const auto it = json.find("exists"); it != json.end()) {
        if (!it->is_boolean()) {
            throw WireFormatError("exists must be true or false");
        }
        precondition.exists = it->get<bool>();
    }
    if (const auto it = json.find("updateTime"); it != json.end()) {
        precondition.updateTime = decodeTimestamp(*it);
    }
    // The two conditions exclude each other. An object with neither is accepted and yields a
    // precondition with nothing set.
    if (precondition.exists && precondition.updateTime) {
        throw WireFormatError("currentDocument takes exists or updateTime, not both");
    }
    return precondition;
}

Json encodeFieldTransform(const FieldTransform& transform)
{
    Json out = Json::object();
    out["fieldPath"] = transform.path.canonical();
    switch (transform.kind) {
    case FieldTransform::Kind::serverTimestamp:
        out["setToServerValue"] = "REQUEST_TIME";
        break;
    case FieldTransform::Kind::increment:
        // The operand list is shared by all kinds, so its length has to be checked before front()
        // is used; on an empty list that would be undefined behaviour.
        if (transform.operands.size() != 1) {
            throw WireFormatError("increment takes one number");
        }
        out["increment"] = encodeValue(transform.operands.front());
        break;
    case FieldTransform::Kind::arrayUnion:
        // The operands are wrapped in the body of an array value, without the "arrayValue" key
        // around it.
        out["appendMissingElements"] = {{"values", encodeArray(transform.operands)}};
        break;
    case FieldTransform::Kind::arrayRemove:
        out["removeAllFromArray"] = {{"values", encodeArray(transform.operands)}};
        break;
    }
    return out;
}

FieldTransform decodeFieldTransform(const Json& json)
{
    FieldTransform transform;
    // member also makes sure that json is an object, which the lookups below depend on.
    transform.path = decodeFieldPath(member(json, "fieldPath"));
    if (const auto it = json.find("setToServerValue"); it != json.end()) {
        if (stringOf(*it, "setToServerValue") != "REQUEST_TIME") {
            throw WireFormatError("setToServerValue must be REQUEST_TIME");
        }
        transform.kind = FieldTransform::Kind::serverTimestamp;
    } else if (const auto inc = json.find("increment"); inc != json.end()) {
        transform.kind = FieldTransform::Kind::increment;
        // The operand is a typed value such as {"integerValue": "5"}, so whether it is an integer
        // or a double is preserved.
        Value by = decodeValue(*inc);
        if (!by.isNumber()) {
            throw WireFormatError("increment takes an integer or a double");
        }
        transform.operands.push_back(std::move(by));
    } else if (const auto add = json.find("appendMissingElements"); add != json.end()) {
        transform.kind = FieldTransform::Kind::arrayUnion;
        // A body without "values" means an empty list, matching how an empty array value is
        // written.
        transform.operands = add->is_object() && add->contains("values") ? decodeArray((*add)["values"]) : Array{};
    } else if (const auto rm = json.find("removeAllFromArray"); rm != json.end()) {
        transform.kind = FieldTransform::Kind::arrayRemove;
        transform.operands = rm->is_object() && rm->contains("values") ? decodeArray((*rm)["values"]) : Array{};
    } else {
        throw WireFormatError("unsupported field transform");
    }
    return transform;
}

Json encodeWrite(const Write& write)
{
    Json out = Json::object();
    if (write.kind == Write::Kind::delete_) {
        out["delete"] = write.deleteName;
    } else {
        Json update = Json::object();
        update["name"] = write.update.name;
        update["fields"] = encodeFields(write.update.fields);
        out["update"] = update;
        // Tests whether a mask is present, not whether it has paths. An empty mask must still be
        // sent, since in Firestore an update without a mask replaces the whole document.
        if (write.updateMask) {
            Json paths = Json::array();
            for (const auto& path : *write.updateMask) {
                paths.push_back(path.canonical());
            }
            out["updateMask"] = {{"fieldPaths", paths}};
        }
        if (!write.transforms.empty()) {
            Json transforms = Json::array();
            for (const auto& transform : write.transforms) {
                transforms.push_back(encodeFieldTransform(transform));
            }
            out["updateTransforms"] = transforms;
        }
    }
    // Stands outside the branches because a delete can carry a precondition as well as an update.
    if (!write.currentDocument.isNone()) {
        out["currentDocument"] = encodePrecondition(write.currentDocument);
    }
    return out;
}

Write decodeWrite(const Json& json)
{
    if (!json.is_object()) {
        throw WireFormatError("a write must be an object");
    }
    Write write;
    // The kinds are tried in the order delete, update, transform, and the first key found decides
    // how the write is read.
    if (const auto it = json.find("delete"); it != json.end()) {
        write.kind = Write::Kind::delete_;
        write.deleteName = stringOf(*it, "delete");
    } else if (const auto up = json.find("update"); up != json.end()) {
        write.kind = Write::Kind::update;
        write.update = decodeDocument(*up);
        // decodeDocument lets a missing name pass, but a write has to say which document it
        // changes.
        if (write.update.name.empty()) {
            throw WireFormatError("update needs a document name");
        }
        if (const auto mask = json.find("updateMask"); mask != json.end()) {
            write.updateMask = decodeFieldPaths(*mask);
        }
        if (const auto transforms = json.find("updateTransforms"); transforms != json.end()) {
            if (!transforms->is_array()) {
                throw WireFormatError("updateTransforms must be an array");
            }
            for (const auto& transform : *transforms) {
                write.transforms.push_back(decodeFieldTransform(transform));
            }
        }
    } else if (const auto tr = json.find("transform"); tr != json.end()) {
        // The older transform-only write: an update of no fields with transforms.
        write.kind = Write::Kind::update;
        // member throws if the transform is not an object, so the lookup of "fieldTransforms"
        // below runs on one.
        write.update.name = stringOf(member(*tr, "document"), "document");
        // Set to an empty list rather than left unset, so that the existing fields of the document
        // are kept when this write is encoded again.
        write.updateMask = std::vector<FieldPath>{};
        if (const auto transforms = tr->find("fieldTransforms"); transforms != tr->end() && transforms->is_array()) {
            for (const auto& transform : *transforms) {
                write.transforms.push_back(decodeFieldTransform(transform));
            }
        }
    } else {
        throw WireFormatError("a write needs update, delete or transform");
    }
    // Read after the kind is settled, and in the same way for all three forms.
    if (const auto it = json.find("currentDocument"); it != json.end()) {
        write.currentDocument = decodePrecondition(*it);
    }
    return write;
}

} // namespace merovin::firestore
