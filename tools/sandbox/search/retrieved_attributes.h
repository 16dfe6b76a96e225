#pragma once

#include "platform/json/json_fwd.h"

#include <string>
#include <vector>

namespace merovin::sandbox {

// Which attributes of a hit a query's `attributesToRetrieve` keeps: every one by default or with "*" (less
// those named with a leading "-"), else only those named; a dotted name reaches into maps. "objectID" is
// always kept.
class RetrievedAttributes {
public:
    // From a list of texts or a comma-separated text; null gives every attribute. Throws
    // std::invalid_argument on any other value.
    static RetrievedAttributes from(const Json& value);

    // The record with only the kept attributes.
    Json apply(const Json& record) const;

private:
    bool all_ = true;
    std::vector<std::string> included_;
    std::vector<std::string> excluded_;
};

} // namespace merovin::sandbox
