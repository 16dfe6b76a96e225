/*
 * Extracts from a query's filter tree the conditions that a matching document has to meet, in a
 * form the field indexes can answer. The tree is first flattened into a list of conjuncts, which
 * requiredStrings and indexedConditions then walk. A filter that the indexes can't express is left
 * out, so the result may admit more documents than the query does, and the full filter still has
 * to be applied to them.
 */
#include "tools/sandbox/firestore/query_conjuncts.h"

#include <algorithm>
#include <cmath>

namespace merovin::sandbox {

using firestore::FieldOperator;
using firestore::Filter;

namespace {

void collect(const Filter& filter, std::vector<const Filter*>& out)
{
    if (filter.kind == Filter::Kind::composite) {
        // An OR with a single branch is as strict as that branch, so it is entered too. A wider OR
        // yields nothing, since none of its branches has to hold by itself.
        if (filter.compositeOperator == firestore::CompositeOperator::and_ || filter.filters.size() == 1) {
            for (const Filter& child : filter.filters) {
                collect(child, out);
            }
        }
        return;
    }
    out.push_back(&filter);
}

bool isTopLevelField(const Filter& filter, const std::string& field)
{
    // Only a one-segment path matches, so a nested field such as customFields.isEmployeePass is
    // not found by its last name.
    return filter.kind == Filter::Kind::field && filter.field.size() == 1 && filter.field.segments()[0] == field;
}

bool isStringMatch(const Filter& filter)
{
    return (filter.fieldOperator == FieldOperator::equal && filter.value.isString()) ||
           (filter.fieldOperator == FieldOperator::in && filter.value.isArray());
}

// The strings an == or `in` filter allows, or nullopt when an `in` list holds anything else (the indexes
// are not asked about such a list).
std::optional<std::vector<std::string>> stringsOf(const Filter& filter)
{
    if (filter.value.isString()) {
        return std::vector<std::string>{filter.value.asString()};
    }
    std::vector<std::string> values;
    for (const firestore::Value& element : filter.value.asArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        values.push_back(element.asString());
    }
    return values;
}

} // namespace

// The pointers refer into `where`, so they are valid only as long as that filter lives and stays
// unchanged.
std::vector<const Filter*> topLevelConjuncts(const std::optional<Filter>& where)
{
    std::vector<const Filter*> conjuncts;
    if (where) {
        collect(*where, conjuncts);
    }
    return conjuncts;
}

std::optional<std::vector<std::string>> requiredStrings(const std::optional<Filter>& where, const std::string& field)
{
    for (const Filter* filter : topLevelConjuncts(where)) {
        if (isTopLevelField(*filter, field) && isStringMatch(*filter)) {
            // The first string filter on the field decides: a mixed `in` list here gives nullopt
            // even if a later filter names strings.
            return stringsOf(*filter);
        }
    }
    return std::nullopt;
}

std::vector<FieldCondition> indexedConditions(const std::optional<Filter>& where)
{
    std::vector<FieldCondition> conditions;
    std::vector<FieldCondition> ranges; // one per field and band
    // The returned reference points into `ranges`, and a later call may grow that vector, so use
    // it only until the next call.
    const auto rangeOf = [&](const std::string& field, IndexBand band) -> FieldCondition& {
        for (FieldCondition& range : ranges) {
            if (range.field == field && range.band == band) {
                return range;
            }
        }
        return ranges.emplace_back(FieldCondition{field, std::nullopt, std::nullopt, std::nullopt, band});
    };
    for (const Filter* filter : topLevelConjuncts(where)) {
        if (filter->kind != Filter::Kind::field || filter->field.empty() || filter->field.isDocumentId()) {
            continue;
        }
        const std::string field = filter->field.canonical();
        if (isStringMatch(*filter)) {
            if (auto strings = stringsOf(*filter)) {
                conditions.push_back({field, std::move(strings), std::nullopt, std::nullopt});
            }
            continue;
        }
        // NaN can't serve as a bound, because comparisons with it are false and std::min and
        // std::max would depend on argument order.
        const bool isNumber = filter->value.isNumber() && !std::isnan(filter->value.asNumber());
        if (!isNumber && !filter->value.isTimestamp()) {
            continue;
        }
        switch (filter->fieldOperator) {
        case FieldOperator::greaterThan:
        case FieldOperator::greaterThanOrEqual:
        case FieldOperator::lessThan:
        case FieldOperator::lessThanOrEqual:
        case FieldOperator::equal:
            break;
        default:
            // Inside the switch this continues the enclosing loop, so the filter adds no range.
            continue;
        }
        // Equality sets both flags and closes the range from both sides. Strict bounds are kept as
        // inclusive ones: x > 5 and x <= 10 give min 5 and max 10, so 5 remains a candidate;
        // adding x == 7 gives 7 to 7.
        const bool raisesMin =
            filter->fieldOperator != FieldOperator::lessThan && filter->fieldOperator != FieldOperator::lessThanOrEqual;
        const bool lowersMax = filter->fieldOperator != FieldOperator::greaterThan &&
                               filter->fieldOperator != FieldOperator::greaterThanOrEqual;
        if (isNumber) {
            FieldCondition& range = rangeOf(field, IndexBand::numbers);
            const double value = filter->value.asNumber();
            if (raisesMin) {
                range.min = range.min ? std::max(*range.min, value) : value;
            }
            if (lowersMax) {
                range.max = range.max ? std::min(*range.max, value) : value;
            }
            continue;
        }
        FieldCondition& range = rangeOf(field, IndexBand::timestamps);
        const firestore::Timestamp& value = filter->value.asTimestamp();
        if (raisesMin) {
            range.earliest = range.earliest ? std::max(*range.earliest, value) : value;
        }
        if (lowersMax) {
            range.latest = range.latest ? std::min(*range.latest, value) : value;
        }
    }
    conditions.insert(conditions.end(), ranges.begin(), ranges.end());
    return conditions;
}

} // namespace merovin::sandbox
