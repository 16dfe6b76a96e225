#include "tools/sandbox/firestore/stored_value_rules.h"

#include "platform/firebase/firestore/wire_format.h"
#include "tools/sandbox/firestore/document_ids.h"

namespace merovin::sandbox {

namespace {

using firestore::Value;

std::optional<std::string> problemOfMap(const firestore::Map& fields, const firestore::DatabaseId& database, int depth);

// `depth`: 1 for a top-level field; each map or array adds one for its members.
std::optional<std::string> problemOfValue(const Value& value, const firestore::DatabaseId& database, int depth)
{
    if (depth > firestore::kMaxValueDepth) {
        return "A value is nested deeper than " + std::to_string(firestore::kMaxValueDepth) + " levels.";
    }
    switch (value.type()) {
    case Value::Type::map:
        return problemOfMap(value.asMap(), database, depth + 1);
    case Value::Type::array:
        for (const Value& element : value.asArray()) {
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
        const auto path = database.pathOf(name);
        if (!path || !path->isDocument() || !validIds(path->segments())) {
            return "Reference must be a document of this database: " + name;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> problemOfMap(const firestore::Map& fields, const firestore::DatabaseId& database, int depth)
{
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
    return problemOfMap(fields, database, 1);
}

} // namespace merovin::sandbox
