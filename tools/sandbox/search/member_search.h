#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin::sandbox {

// The words of a text as the index compares them: lower case, split at anything but letters and digits.
QStringList searchWords(const QString& text);

// Each query word is the start of a word of one of the record's text attributes (at any depth), leaving
// out identifier attributes (keys "id" and "...Id").
bool matchesQueryText(const Json& record, const QStringList& queryWords);

// The words matchesQueryText compares the query with: those of every text attribute but identifiers.
QStringList recordWords(const Json& record);

// The texts a top-level attribute matches as a facet value: each element's of a list, else its own (none for
// null). "attribute:value" holds exactly when `value` is among them.
QStringList facetValues(const Json& attribute);

// One facet filter read: attribute (trimmed), the value wanted and whether it is negated; none for a filter
// that never holds (not a text, no attribute before its colon).
struct FacetFilter {
    QString attribute;
    QString value;
    bool negated = false;
};
std::optional<FacetFilter> parseFacetFilter(const Json& filter);

// Whether facetFilters has a shape matchesFacetFilters reads: null, one string, or a list of strings and
// lists of strings (two levels at most).
bool validFacetFilters(const Json& facetFilters);

// facetFilters: a list whose members all must hold; a member is "attribute:value", "attribute:-value"
// (negated) or a list of those of which one must hold. A single string is one filter.
bool matchesFacetFilters(const Json& record, const Json& facetFilters);

} // namespace merovin::sandbox
