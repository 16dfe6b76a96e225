#pragma once

#include "platform/errors/error.h"
#include "platform/json/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// An analytics answer that cannot be read: not an object, or a value the readers refuse.
class AnalyticsFormatError : public Error {
public:
    explicit AnalyticsFormatError(const std::string& message) : Error({"analytics", "format"}, message) {}
};

// The lenient reads of the analytics answers: a missing key or a value of another kind gives the default.
namespace analytics_json {

// The member when it is an object; an empty object otherwise.
Json map(const Json& object, const char* key);
// The non-empty objects of an array member, in order; empty for anything else.
QList<Json> maps(const Json& object, const char* key);
// A number truncated towards zero; 0 otherwise.
qint64 integer(const Json& object, const char* key);
// A number truncated towards zero; none otherwise.
std::optional<qint64> optionalInteger(const Json& object, const char* key);
// A non-empty text; none otherwise.
std::optional<QString> text(const Json& object, const char* key);
// Any number unchanged; none otherwise.
std::optional<double> number(const Json& object, const char* key);
// True only for JSON true.
bool flag(const Json& object, const char* key);
// Any value in its text form (a text as it is); empty when absent.
QString anyText(const Json& object, const char* key);
// Rows of integers: each array element read by `integer`, any other element an empty row.
QList<QList<int>> grid(const Json& object, const char* key);

} // namespace analytics_json

} // namespace merovin
