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
    return filter.kind == Filter::Kind::field && filter.field.size() == 1 && filter.field.segments()[0] == field;
}

} // namespace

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
        if (!isTopLevelField(*filter, field)) {
            continue;
        }
        if (filter->fieldOperator == FieldOperator::equal && filter->value.isString()) {
            return std::vector<std::string>{filter->value.asString()};
        }
        if (filter->fieldOperator == FieldOperator::in && filter->value.isArray()) {
            std::vector<std::string> values;
            for (const firestore::Value& element : filter->value.asArray()) {
                if (!element.isString()) {
                    // The indexed columns hold only strings: a list with other values is not narrowed in SQL.
                    return std::nullopt;
                }
                values.push_back(element.asString());
            }
            return values;
        }
    }
    return std::nullopt;
}

NumericBounds numericBounds(const std::optional<Filter>& where, const std::string& field)
{
    NumericBounds bounds;
    for (const Filter* filter : topLevelConjuncts(where)) {
        if (!isTopLevelField(*filter, field) || !filter->value.isNumber() || std::isnan(filter->value.asNumber())) {
            continue;
        }
        const double value = filter->value.asNumber();
        const auto raiseMin = [&] { bounds.min = bounds.min ? std::max(*bounds.min, value) : value; };
        const auto lowerMax = [&] { bounds.max = bounds.max ? std::min(*bounds.max, value) : value; };
        switch (filter->fieldOperator) {
        case FieldOperator::greaterThan:
        case FieldOperator::greaterThanOrEqual:
            raiseMin();
            break;
        case FieldOperator::lessThan:
        case FieldOperator::lessThanOrEqual:
            lowerMax();
            break;
        case FieldOperator::equal:
            raiseMin();
            lowerMax();
            break;
        default:
            break;
        }
    }
    return bounds;
}

} // namespace merovin::sandbox
