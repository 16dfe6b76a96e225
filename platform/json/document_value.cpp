#include "platform/json/document_value.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace merovin::firestore {

namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

bool parseDigits(std::string_view text, std::size_t pos, std::size_t count, int& out)
{
    if (pos + count > text.size()) {
        return false;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

} // namespace

Timestamp Timestamp::fromMillis(int64_t epochMs)
{
    int64_t seconds = epochMs / 1000;
    int64_t ms = epochMs % 1000;
    if (ms < 0) {
        ms += 1000;
        seconds -= 1;
    }
    return {seconds, static_cast<int32_t>(ms * 1'000'000)};
}

int64_t Timestamp::toMillis() const
{
    return seconds * 1000 + nanos / 1'000'000;
}

std::string Timestamp::toRfc3339() const
{
    using namespace std::chrono;
    const sys_seconds point{std::chrono::seconds{seconds}};
    const auto day = floor<days>(point);
    const year_month_day date{day};
    const hh_mm_ss time{point - day};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    std::string text = buffer;
    if (nanos != 0) {
        char fraction[16];
        if (nanos % 1'000'000 == 0) {
            std::snprintf(fraction, sizeof fraction, ".%03d", nanos / 1'000'000);
        } else if (nanos % 1000 == 0) {
            std::snprintf(fraction, sizeof fraction, ".%06d", nanos / 1000);
        } else {
            std::snprintf(fraction, sizeof fraction, ".%09d", nanos);
        }
        text += fraction;
    }
    return text + "Z";
}

std::optional<Timestamp> Timestamp::parseRfc3339(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!parseDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !parseDigits(text, 5, 2, month) ||
        text[7] != '-' || !parseDigits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') ||
        !parseDigits(text, 11, 2, hour) || text[13] != ':' || !parseDigits(text, 14, 2, minute) || text[16] != ':' ||
        !parseDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    int64_t nanos = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits >= 9) {
                return std::nullopt;
            }
            nanos = nanos * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        for (int i = digits; i < 9; ++i) {
            nanos *= 10;
        }
    }
    int offsetSeconds = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int offH = 0, offM = 0;
        if (!parseDigits(text, pos + 1, 2, offH) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
            !parseDigits(text, pos + 4, 2, offM) || offH > 23 || offM > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offH * 3600 + offM * 60) * (text[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    const int64_t days = sys_days{date}.time_since_epoch().count();
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + std::min(second, 59) - offsetSeconds;
    return Timestamp{seconds, static_cast<int32_t>(nanos % kNanosPerSecond)};
}

// ---- Map

Map::Map() = default;
Map::Map(std::initializer_list<MapEntry> entries)
{
    for (const auto& entry : entries) {
        set(entry.key, entry.value);
    }
}
Map::Map(const Map&) = default;
Map::Map(Map&&) noexcept = default;
Map& Map::operator=(const Map&) = default;
Map& Map::operator=(Map&&) noexcept = default;
Map::~Map() = default;

const Value* Map::find(std::string_view key) const
{
    for (const auto& entry : entries_) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

Value* Map::find(std::string_view key)
{
    return const_cast<Value*>(std::as_const(*this).find(key));
}

void Map::set(std::string key, Value value)
{
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.push_back(MapEntry{std::move(key), std::move(value)});
}

bool Map::erase(std::string_view key)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const MapEntry& e) { return e.key == key; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

Value& Map::operator[](std::string_view key)
{
    if (Value* existing = find(key)) {
        return *existing;
    }
    entries_.push_back(MapEntry{std::string(key), Value()});
    return entries_.back().value;
}

std::size_t Map::size() const
{
    return entries_.size();
}
bool Map::empty() const
{
    return entries_.empty();
}
Map::Entries::const_iterator Map::begin() const
{
    return entries_.begin();
}
Map::Entries::const_iterator Map::end() const
{
    return entries_.end();
}
Map::Entries::iterator Map::begin()
{
    return entries_.begin();
}
Map::Entries::iterator Map::end()
{
    return entries_.end();
}
const Map::Entries& Map::entries() const
{
    return entries_;
}
bool Map::operator==(const Map& other) const
{
    return entries_ == other.entries_;
}

bool Sentinel::operator==(const Sentinel& other) const
{
    return kind == other.kind && operands == other.operands;
}

// ---- Value

Value Value::serverTimestamp()
{
    return Sentinel{Sentinel::Kind::serverTimestamp, {}};
}
Value Value::deleteField()
{
    return Sentinel{Sentinel::Kind::delete_, {}};
}

Value Value::increment(Value by)
{
    if (!by.isNumber()) {
        throw std::invalid_argument("increment needs an integer or a double");
    }
    return Sentinel{Sentinel::Kind::increment, {std::move(by)}};
}

Value Value::arrayUnion(Array elements)
{
    return Sentinel{Sentinel::Kind::arrayUnion, std::move(elements)};
}
Value Value::arrayRemove(Array elements)
{
    return Sentinel{Sentinel::Kind::arrayRemove, std::move(elements)};
}

bool Value::containsSentinel() const
{
    switch (type()) {
    case Type::sentinel:
        return true;
    case Type::array:
        return std::any_of(asArray().begin(), asArray().end(), [](const Value& v) { return v.containsSentinel(); });
    case Type::map:
        return std::any_of(asMap().begin(), asMap().end(),
                           [](const MapEntry& e) { return e.value.containsSentinel(); });
    default:
        return false;
    }
}

double Value::asNumber() const
{
    return isInteger() ? static_cast<double>(asInteger()) : asDouble();
}

std::string Value::stringOr(std::string fallback) const
{
    return isString() ? asString() : std::move(fallback);
}

int64_t Value::integerOr(int64_t fallback) const
{
    return isInteger() ? asInteger() : fallback;
}
double Value::numberOr(double fallback) const
{
    return isNumber() ? asNumber() : fallback;
}
bool Value::boolOr(bool fallback) const
{
    return isBoolean() ? asBool() : fallback;
}

const char* Value::typeName(Type type)
{
    switch (type) {
    case Type::null:
        return "null";
    case Type::boolean:
        return "boolean";
    case Type::integer:
        return "integer";
    case Type::double_:
        return "double";
    case Type::timestamp:
        return "timestamp";
    case Type::string:
        return "string";
    case Type::bytes:
        return "bytes";
    case Type::reference:
        return "reference";
    case Type::geoPoint:
        return "geo point";
    case Type::array:
        return "array";
    case Type::map:
        return "map";
    case Type::sentinel:
        return "sentinel";
    }
    return "unknown";
}

} // namespace merovin::firestore
