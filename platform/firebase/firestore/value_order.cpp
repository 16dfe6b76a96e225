/*
 * Ranks two values by type first and looks at their contents only when the ranks agree.
 * compareValues drives this: it asks typeOrder for the ranks, then hands equal ranks to a helper
 * for numbers, bytes, references or sorted map entries, and calls itself for nested arrays and
 * maps. The helpers share one convention, negative, zero or positive, and hold no state.
 * valuesEqual is defined through the same comparison, so equality and order cannot disagree.
 */
#include "platform/firebase/firestore/value_order.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace merovin::firestore {

namespace {

// Needs nothing but operator< on T. Two doubles of which one is NaN would come out equal here, so
// compareNumbers deals with NaN beforehand.
template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares without turning the integer into a double, which would round beyond 2^53:
// 9007199254740993 against 9007199254740992.0 must give 1, not 0.
int compareIntegerToDouble(int64_t i, double d)
{
    if (std::isnan(d)) {
        return 1;
    }
    // 2^63 as a double; every double at or past it lies outside int64.
    constexpr double kTwo63 = 9223372036854775808.0;
    // The range tests come before the cast below, because casting a double outside int64 is
    // undefined behaviour.
    if (d >= kTwo63) {
        return -1;
    }
    // Strictly less, since -2^63 itself fits in int64 and can be cast.
    if (d < -kTwo63) {
        return 1;
    }
    const double whole = std::trunc(d);
    const auto asInt = static_cast<int64_t>(whole);
    if (i != asInt) {
        return i < asInt ? -1 : 1;
    }
    // With equal whole parts the fraction decides. For 3 and 3.5 it is 0.5, so the integer is
    // smaller; for -3 and -3.5 truncation gives -3 and a fraction of -0.5, so the integer is
    // larger.
    const double fraction = d - whole;
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

int compareNumbers(const Value& a, const Value& b)
{
    if (a.isInteger() && b.isInteger()) {
        return threeWay(a.asInteger(), b.asInteger());
    }
    if (a.isInteger()) {
        return compareIntegerToDouble(a.asInteger(), b.asDouble());
    }
    if (b.isInteger()) {
        // The helper takes the integer first, so the operands are swapped and the sign is turned
        // back.
        return -compareIntegerToDouble(b.asInteger(), a.asDouble());
    }
    const double x = a.asDouble();
    const double y = b.asDouble();
    if (std::isnan(x) || std::isnan(y)) {
        return std::isnan(x) ? (std::isnan(y) ? 0 : -1) : 1;
    }
    return threeWay(x, y);
}

int compareBytes(std::string_view a, std::string_view b)
{
    // Unsigned byte order, which for UTF-8 text is code point order.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would sort before ASCII.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" before "abc".
    return threeWay(a.size(), b.size());
}

int compareReferences(std::string_view a, std::string_view b)
{
    // Segment by segment, so "a/b" sorts before "a-b/c" as paths do.
    while (true) {
        const auto sa = a.find('/');
        const auto sb = b.find('/');
        // When no slash is left, find gives npos and substr takes the whole rest as the last
        // segment.
        const int c = compareBytes(a.substr(0, sa), b.substr(0, sb));
        if (c != 0) {
            return c;
        }
        if (sa == std::string_view::npos || sb == std::string_view::npos) {
            // All segments so far are equal, so the path that ends here sorts first: "a/b" before
            // "a/b/c". If both end, they are equal.
            return threeWay(sa == std::string_view::npos ? 0 : 1, sb == std::string_view::npos ? 0 : 1);
        }
        a.remove_prefix(sa + 1);
        b.remove_prefix(sb + 1);
    }
}

// Gives map comparison a key order that does not depend on how the map stores its entries. The
// pointers refer into the map, which must outlive the result and stay unchanged.
std::vector<const MapEntry*> sortedEntries(const Map& map)
{
    std::vector<const MapEntry*> entries;
    for (const auto& entry : map) {
        entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const MapEntry* x, const MapEntry* y) { return compareBytes(x->key, y->key) < 0; });
    return entries;
}

} // namespace

int typeOrder(const Value& value)
{
    switch (value.type()) {
    case Value::Type::null:
        return 0;
    case Value::Type::boolean:
        return 1;
    case Value::Type::integer:
    case Value::Type::double_:
        return 2;
    case Value::Type::timestamp:
        return 3;
    case Value::Type::string:
        return 4;
    case Value::Type::bytes:
        return 5;
    case Value::Type::reference:
        return 6;
    case Value::Type::geoPoint:
        return 7;
    case Value::Type::array:
        return 8;
    case Value::Type::map:
        return 9;
    // Sentinels rank after maps, so that the order covers this type too.
    case Value::Type::sentinel:
        return 10;
    }
    return 10;
}

int compareValues(const Value& a, const Value& b)
{
    const int ta = typeOrder(a);
    const int tb = typeOrder(b);
    if (ta != tb) {
        return ta < tb ? -1 : 1;
    }
    // Switching on a alone is enough: equal ranks mean equal types, except for an integer with a
    // double, and compareNumbers handles that mix.
    switch (a.type()) {
    case Value::Type::null:
        return 0;
    case Value::Type::boolean:
        return threeWay(a.asBool(), b.asBool());
    case Value::Type::integer:
    case Value::Type::double_:
        return compareNumbers(a, b);
    case Value::Type::timestamp:
        return threeWay(a.asTimestamp(), b.asTimestamp());
    case Value::Type::string:
        return compareBytes(a.asString(), b.asString());
    case Value::Type::bytes:
        return compareBytes(a.asBytes().data, b.asBytes().data);
    case Value::Type::reference:
        return compareReferences(a.asReference().name, b.asReference().name);
    case Value::Type::geoPoint: {
        const int lat = threeWay(a.asGeoPoint().latitude, b.asGeoPoint().latitude);
        return lat != 0 ? lat : threeWay(a.asGeoPoint().longitude, b.asGeoPoint().longitude);
    }
    case Value::Type::array: {
        const auto& x = a.asArray();
        const auto& y = b.asArray();
        // The first differing element decides, and length counts only after a common prefix: [1,
        // 9] sorts before [2], and [1] before [1, 9].
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (const int c = compareValues(x[i], y[i]); c != 0) {
                return c;
            }
        }
        return threeWay(x.size(), y.size());
    }
    case Value::Type::map: {
        const auto x = sortedEntries(a.asMap());
        const auto y = sortedEntries(b.asMap());
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            // At each position the key is compared before the value, so {a: 5} sorts before {b: 1}
            // whatever the values are.
            if (const int k = compareBytes(x[i]->key, y[i]->key); k != 0) {
                return k;
            }
            if (const int c = compareValues(x[i]->value, y[i]->value); c != 0) {
                return c;
            }
        }
        return threeWay(x.size(), y.size());
    }
    case Value::Type::sentinel:
        // Sentinels carry no order among themselves, so any two of them count as equal, in
        // valuesEqual as well.
        return 0;
    }
    return 0;
}

bool valuesEqual(const Value& a, const Value& b)
{
    return compareValues(a, b) == 0;
}

} // namespace merovin::firestore
