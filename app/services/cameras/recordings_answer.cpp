/*
 * Reads a recordings answer into spans of epoch milliseconds, keeping an unusable body (none)
 * apart from a usable one without spans (an empty vector).
 */
#include "app/services/cameras/recordings_answer.h"

#include "platform/json/json.h"

#include <QDateTime>

namespace merovin {

namespace {

// The text "1970-01-01T00:00:01.500Z" gives 1500; text without an offset is read as local time. A
// number such as 5 is tried as text and gives none.
std::optional<qint64> instantOf(const Json& value)
{
    const QString text =
        value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time.toMSecsSinceEpoch();
}

} // namespace

std::optional<std::vector<RecordedSpan>> recordedSpansOf(const QByteArray& body)
{
    const std::optional<Json> json = parseJson(body);
    // The order matters: at is reached only once the body is known to be an object with that key.
    if (!json || !json->is_object() || !json->contains("segments") || !json->at("segments").is_array()) {
        return std::nullopt;
    }
    std::vector<RecordedSpan> spans;
    for (const Json& segment : json->at("segments")) {
        if (!segment.is_object() || !segment.contains("start") || !segment.contains("end")) {
            continue;
        }
        const std::optional<qint64> start = instantOf(segment.at("start"));
        const std::optional<qint64> end = instantOf(segment.at("end"));
        if (start && end) {
            spans.push_back(RecordedSpan{*start, *end});
        }
    }
    return spans;
}

} // namespace merovin
