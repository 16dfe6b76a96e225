/*
 * Walks a document's fields and returns a message for the first value that breaks a storage rule,
 * or nullopt when the whole tree passes. Both public overloads start problemOfMap at depth 1; it
 * checks each key and hands each value to problemOfValue, which goes back to problemOfMap for a
 * nested map and calls itself for array elements. The optional database pointer travels down
 * unchanged and matters for references alone. Nothing is stored between calls, and the first
 * problem found ends the walk.
 */
#include "tools/sandbox/firestore/stored_value_rules.h"

#include "platform/firebase/firestore/wire_format.h"
#include "tools/sandbox/firestore/document_ids.h"

namespace merovin::sandbox {

namespace {

using firestore::Value;

// Years 1 to 9999, as the wire format reads them.
constexpr std::int64_t kMinTimestampSeconds = -62'135'596'800;
// The last whole second of the year 9999; nanos may still add up to 999'999'999 to it.
constexpr std::int64_t kMaxTimestampSeconds = 253'402'300'799;

// Declared ahead because problemOfValue and problemOfMap call each other.
std::optional<std::string> problemOfMap(const firestore::Map& fields, const firestore::DatabaseId* database, int depth);

// The database a document name lies in ("projects/P/databases/D/documents/..."), else nullopt.
std::optional<firestore::DatabaseId> databaseOfName(const std::string& name)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    // Each of the four segments must be followed by a slash, so "projects/p/databases/d" alone
    // gives nullopt, while "projects/p/databases/d/documents/a/b" gives the pair p and d.
    while (segments.size() < 4) {
        const std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            return std::nullopt;
        }
        segments.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    if (segments[0] != "projects" || segments[2] != "databases") {
        return std::nullopt;
    }
    return firestore::DatabaseId{segments[1], segments[3]};
}

// `depth`: 1 for a top-level field; each map or array adds one for its members. Without `database`, a
// reference is checked against the database its name gives.
std::optional<std::string> problemOfValue(const Value& value, const firestore::DatabaseId* database, int depth)
{
    // Checked before any descent, so it also bounds the recursion. For a field m = {a: [1]}, m is
    // at depth 1, a at 2 and the number at 3.
    if (depth > firestore::kMaxValueDepth) {
        return "A value is nested deeper than " + std::to_string(firestore::kMaxValueDepth) + " levels.";
    }
    switch (value.type()) {
    case Value::Type::map:
        return problemOfMap(value.asMap(), database, depth + 1);
    case Value::Type::timestamp: {
        const firestore::Timestamp& time = value.asTimestamp();
        if (time.seconds < kMinTimestampSeconds || time.seconds > kMaxTimestampSeconds || time.nanos < 0 ||
            time.nanos > 999'999'999) {
            return std::string("A timestamp is outside years 1 to 9999.");
        }
        return std::nullopt;
    }
    case Value::Type::geoPoint: {
        const firestore::GeoPoint& point = value.asGeoPoint();
        // Written as negated range checks so that NaN, for which every comparison is false, is
        // refused too.
        if (!(point.latitude >= -90 && point.latitude <= 90) || !(point.longitude >= -180 && point.longitude <= 180)) {
            return std::string("A geo point is outside latitudes -90 to 90 or longitudes -180 to 180.");
        }
        return std::nullopt;
    }
    case Value::Type::array:
        for (const Value& element : value.asArray()) {
            // Just the direct case is refused: an array inside a map inside an array passes here,
            // because the element is then a map.
            if (element.isArray()) {
                return std::string("Cannot have an array value directly inside another array.");
            }
            if (auto problem = problemOfValue(element, database, depth + 1)) {
                return problem;
            }
        }
        return std::nullopt;
    case Value::Type::reference: {
        const std::string& name = value.asReference().name;
        // A given database wins over the one in the name, so a reference into another database
        // finds no path below. Without one, a name that databaseOfName cannot read leaves this
        // empty and is refused as well.
        const std::optional<firestore::DatabaseId> named = database ? *database : databaseOfName(name);
        const auto path = named ? named->pathOf(name) : std::nullopt;
        if (!path || !path->isDocument() || !validIds(path->segments())) {
            return "Reference must be a document of this database: " + name;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> problemOfMap(const firestore::Map& fields, const firestore::DatabaseId* database, int depth)
{
    // Members are checked at the depth passed in; the caller has already added one for a nested
    // map.
    for (const auto& entry : fields) {
        if (entry.key.empty()) {
            return std::string("Field name cannot be empty.");
        }
        if (auto problem = problemOfValue(entry.value, database, depth)) {
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> refusedFieldsProblem(const firestore::Map& fields, const firestore::DatabaseId& database)
{
    return problemOfMap(fields, &database, 1);
}

std::optional<std::string> refusedFieldsProblem(const firestore::Map& fields)
{
    return problemOfMap(fields, nullptr, 1);
}

} // namespace merovin::sandbox
