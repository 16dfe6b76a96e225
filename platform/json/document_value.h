#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace merovin::firestore {

// A point in time with nanosecond precision, as the document store keeps it.
struct Timestamp {
    int64_t seconds = 0;
    int32_t nanos = 0; // 0 ..= 999'999'999

    static Timestamp fromMillis(int64_t epochMs);
    int64_t toMillis() const;
    // RFC 3339 in UTC with as many fraction digits as needed (0, 3, 6 or 9).
    std::string toRfc3339() const;
    // Accepts "Z" or a numeric offset and 0 to 9 fraction digits; nullopt when malformed.
    static std::optional<Timestamp> parseRfc3339(std::string_view text);

    auto operator<=>(const Timestamp&) const = default;
};

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPoint&) const = default;
};

// Raw bytes, kept apart from text.
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

// A document reference: the full resource name
// ("projects/{p}/databases/{d}/documents/{collection}/{id}...").
struct Reference {
    std::string name;
    bool operator==(const Reference&) const = default;
};

class Value;
struct MapEntry;
using Array = std::vector<Value>;

// A map that keeps its keys in insertion order.
class Map {
public:
    using Entries = std::vector<MapEntry>;

    Map();
    Map(std::initializer_list<MapEntry> entries);
    Map(const Map&);
    Map(Map&&) noexcept;
    Map& operator=(const Map&);
    Map& operator=(Map&&) noexcept;
    ~Map();

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Replaces the value in place when the key exists, else appends.
    void set(std::string key, Value value);
    bool erase(std::string_view key);
    // The value under key, inserting null when missing.
    Value& operator[](std::string_view key);

    std::size_t size() const;
    bool empty() const;
    Entries::const_iterator begin() const;
    Entries::const_iterator end() const;
    Entries::iterator begin();
    Entries::iterator end();
    const Entries& entries() const;

    bool operator==(const Map& other) const; // same keys in the same order with equal values

private:
    Entries entries_;
};

// A field-value sentinel: resolved by the server when the write is applied.
struct Sentinel {
    enum class Kind { serverTimestamp, delete_, increment, arrayUnion, arrayRemove };
    Kind kind = Kind::serverTimestamp;
    Array operands; // Increment: one number; ArrayUnion / ArrayRemove: the elements
    bool operator==(const Sentinel&) const;
};

class Value {
public:
    enum class Type {
        null,
        boolean,
        integer,
        double_,
        timestamp,
        string,
        bytes,
        reference,
        geoPoint,
        array,
        map,
        sentinel
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T i) : data_(static_cast<int64_t>(i)) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(Timestamp t) : data_(t) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(Bytes b) : data_(std::move(b)) {}
    Value(Reference r) : data_(std::move(r)) {}
    Value(GeoPoint g) : data_(g) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Map m) : data_(std::move(m)) {}
    Value(Sentinel s) : data_(std::move(s)) {}

    static Value serverTimestamp();
    static Value deleteField();
    static Value increment(Value by); // an Integer or Double
    static Value arrayUnion(Array elements);
    static Value arrayRemove(Array elements);

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::null; }
    bool isBoolean() const { return type() == Type::boolean; }
    bool isInteger() const { return type() == Type::integer; }
    bool isDouble() const { return type() == Type::double_; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isTimestamp() const { return type() == Type::timestamp; }
    bool isString() const { return type() == Type::string; }
    bool isBytes() const { return type() == Type::bytes; }
    bool isReference() const { return type() == Type::reference; }
    bool isGeoPoint() const { return type() == Type::geoPoint; }
    bool isArray() const { return type() == Type::array; }
    bool isMap() const { return type() == Type::map; }
    bool isSentinel() const { return type() == Type::sentinel; }
    // True when this value or anything nested in it is a sentinel.
    bool containsSentinel() const;

    // Typed access; a wrong type throws std::bad_variant_access.
    bool asBool() const { return std::get<bool>(data_); }
    int64_t asInteger() const { return std::get<int64_t>(data_); }
    double asDouble() const { return std::get<double>(data_); }
    double asNumber() const; // Integer or Double as double
    const Timestamp& asTimestamp() const { return std::get<Timestamp>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const Bytes& asBytes() const { return std::get<Bytes>(data_); }
    const Reference& asReference() const { return std::get<Reference>(data_); }
    const GeoPoint& asGeoPoint() const { return std::get<GeoPoint>(data_); }
    const Array& asArray() const { return std::get<Array>(data_); }
    Array& asArray() { return std::get<Array>(data_); }
    const Map& asMap() const { return std::get<Map>(data_); }
    Map& asMap() { return std::get<Map>(data_); }
    const Sentinel& asSentinel() const { return std::get<Sentinel>(data_); }

    // Lenient access with a fallback for a missing or differently typed value.
    std::string stringOr(std::string fallback) const;
    int64_t integerOr(int64_t fallback) const; // Integer only
    double numberOr(double fallback) const;    // Integer or Double
    bool boolOr(bool fallback) const;

    // Strict equality: 1 and 1.0 differ, as do a string and bytes of the same content.
    bool operator==(const Value& other) const { return data_ == other.data_; }

    static const char* typeName(Type type);

private:
    std::variant<std::monostate, bool, int64_t, double, Timestamp, std::string, Bytes, Reference, GeoPoint, Array, Map,
                 Sentinel>
        data_;
};

struct MapEntry {
    std::string key;
    Value value;
    bool operator==(const MapEntry&) const = default;
};

} // namespace merovin::firestore
