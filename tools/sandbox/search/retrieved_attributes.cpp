/*
 * Parses a list of attribute names once and then cuts records down to it. Parsing sorts the names
 * into kept and excluded ones; applying splits each at its dots and walks the record's nested
 * maps, either copying into an empty object or erasing from a full copy. Lists are not entered.
 */
#include "tools/sandbox/search/retrieved_attributes.h"

#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace merovin::sandbox {

namespace {

// Splitting always yields at least one part, so the walks below can read path[0]: "a.b" gives "a"
// and "b".
std::vector<std::string> pathOf(const std::string& name)
{
    std::vector<std::string> parts;
    for (const QString& part : QString::fromStdString(name).split(QLatin1Char('.'))) {
        parts.push_back(part.toStdString());
    }
    return parts;
}

// Copies the attribute at `path` of `from` into `to`, making the maps on the way.
void copyPath(const Json& from, Json& to, const std::vector<std::string>& path, std::size_t at = 0)
{
    if (!from.is_object() || !from.contains(path[at])) {
        return;
    }
    const Json& value = from[path[at]];
    if (at + 1 == path.size()) {
        to[path[at]] = value;
        return;
    }
    if (!value.is_object()) {
        return;
    }
    // Reuses a map that an earlier name made, so "a.b" and "a.c" end up in one "a".
    Json& inner = to[path[at]];
    if (!inner.is_object()) {
        inner = Json::object();
    }
    copyPath(value, inner, path, at + 1);
    // Nothing was found further down, so the map made on the way is taken out again.
    if (inner.empty()) {
        to.erase(path[at]);
    }
}

void removePath(Json& record, const std::vector<std::string>& path, std::size_t at = 0)
{
    if (!record.is_object() || !record.contains(path[at])) {
        return;
    }
    if (at + 1 == path.size()) {
        record.erase(path[at]);
        return;
    }
    removePath(record[path[at]], path, at + 1);
}

} // namespace

RetrievedAttributes RetrievedAttributes::from(const Json& value)
{
    RetrievedAttributes attributes;
    if (value.is_null()) {
        return attributes;
    }
    std::vector<std::string> names;
    if (value.is_string()) {
        for (const QString& name : QString::fromStdString(value.get<std::string>()).split(QLatin1Char(','))) {
            names.push_back(name.trimmed().toStdString());
        }
    } else if (value.is_array()) {
        for (const Json& name : value) {
            if (!name.is_string()) {
                throw std::invalid_argument("attributesToRetrieve: a list of attribute names");
            }
            names.push_back(name.get<std::string>());
        }
    } else {
        throw std::invalid_argument("attributesToRetrieve: a list of attribute names");
    }
    // From here an empty list keeps only "objectID", unlike null.
    attributes.all_ = false;
    for (const std::string& name : names) {
        // "*" counts wherever it stands: "*, -email" keeps everything but email, while "-email"
        // alone keeps only "objectID".
        if (name == "*") {
            attributes.all_ = true;
        } else if (name.size() > 1 && name.front() == '-') {
            attributes.excluded_.push_back(name.substr(1));
        } else if (!name.empty() && name.front() != '-') {
            attributes.included_.push_back(name);
        }
    }
    return attributes;
}

Json RetrievedAttributes::apply(const Json& record) const
{
    Json kept = Json::object();
    if (all_) {
        // Exclusions only apply beside "*".
        kept = record;
        for (const std::string& name : excluded_) {
            removePath(kept, pathOf(name));
        }
    } else {
        for (const std::string& name : included_) {
            copyPath(record, kept, pathOf(name));
        }
    }
    // Comes last so that neither a missing name nor "-objectID" can drop it.
    if (record.contains("objectID")) {
        kept["objectID"] = record["objectID"];
    }
    return kept;
}

} // namespace merovin::sandbox
