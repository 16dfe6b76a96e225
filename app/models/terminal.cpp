/*
 * Reads door terminals from document data and answers questions about their status and location.
 * Terminal::fromFirestore passes the fields through small helpers that accept several value types
 * and return empty text or none where a value does not fit, so a malformed field yields a default
 * instead of a failure. The readers list is filtered and ordered by the same helpers. The caller
 * passes in the current time and the known locations.
 */
#include "app/models/terminal.h"

#include <QLocale>
#include <cmath>
#include <map>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// Numbers and booleans are turned into text, so a serial number stored as the integer 123 reads as
// "123". A missing value, null, map or list gives empty text.
QString textOf(const Value* value)
{
    if (value == nullptr) {
        return {};
    }
    switch (value->type()) {
    case Value::Type::string:
        return QString::fromStdString(value->asString());
    case Value::Type::integer:
        return QString::number(value->asInteger());
    case Value::Type::double_:
        return QString::number(value->asDouble(), 'g', QLocale::FloatingPointShortest);
    case Value::Type::boolean:
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// A number cut toward zero; none for anything else (or a non-finite value).
std::optional<qint64> wholeNumber(const Value* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    // The limit lies just under the largest qint64 (about 9.22e18), because casting a double
    // outside that range is undefined. 2.9 becomes 2 and -2.9 becomes -2.
    if (value->isDouble() && std::isfinite(value->asDouble()) && std::abs(value->asDouble()) < 9.2e18) {
        return static_cast<qint64>(std::trunc(value->asDouble()));
    }
    return std::nullopt;
}

// Keeps an absent or null field apart from an empty one. A map or list under the key still gives
// empty text, not none.
std::optional<QString> presentText(const Map& map, const char* key)
{
    const Value* value = map.find(key);
    if (value == nullptr || value->isNull()) {
        return std::nullopt;
    }
    return textOf(value);
}

} // namespace

QString terminalKindName(TerminalKind kind)
{
    switch (kind) {
    case TerminalKind::vtap:
        return QStringLiteral("vtap");
    case TerminalKind::zkteco:
        return QStringLiteral("zkteco");
    case TerminalKind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::vector<TerminalReader> TerminalReader::listFrom(const Value* readers)
{
    std::vector<TerminalReader> list;
    if (readers == nullptr || !readers->isArray()) {
        return list;
    }
    // Ordered by index on insertion (equal indexes keep their order).
    std::multimap<qint64, TerminalReader> byIndex;
    for (const Value& entry : readers->asArray()) {
        if (!entry.isMap()) {
            continue;
        }
        // Text is not parsed as a number, so an entry with the index "1" as a string is skipped.
        const std::optional<qint64> index = wholeNumber(entry.asMap().find("index"));
        if (!index) {
            continue;
        }
        byIndex.emplace(*index, TerminalReader{*index, presentText(entry.asMap(), "direction"),
                                               presentText(entry.asMap(), "model")});
    }
    for (const auto& [index, reader] : byIndex) {
        list.push_back(reader);
    }
    return list;
}

// A check-in 89,999 ms ago counts as online, one exactly 90,000 ms ago does not. A lastSeenAt
// ahead of nowMs gives a negative difference and counts as online.
std::optional<bool> Terminal::isOnline(qint64 nowMs) const
{
    if (kind != TerminalKind::zkteco || !lastSeenAt) {
        return std::nullopt;
    }
    return nowMs - *lastSeenAt < kOnlineWindowMs;
}

Terminal Terminal::fromFirestore(const QString& documentId, const Map& data)
{
    Terminal terminal;
    terminal.id = documentId;
    const QString kind = textOf(data.find("kind"));
    // The comparison is case-sensitive; other spellings and a missing kind become unknown.
    terminal.kind = kind == QLatin1String("vtap")     ? TerminalKind::vtap
                    : kind == QLatin1String("zkteco") ? TerminalKind::zkteco
                                                      : TerminalKind::unknown;
    terminal.serialNumber = textOf(data.find("serialNumber"));
    terminal.locationId = textOf(data.find("locationId"));
    terminal.label = textOf(data.find("label"));
    // A missing or non-numeric door number becomes door 1; the range is not checked here.
    terminal.doorNumber = wholeNumber(data.find("doorNumber")).value_or(1);
    terminal.readers = TerminalReader::listFrom(data.find("readers"));
    terminal.lastSeenAt = wholeNumber(data.find("lastSeenAt"));
    return terminal;
}

bool isDoorAt(const Terminal& terminal, const QString& locationId, const QSet<QString>& knownIds)
{
    // The empty id stands for the row that collects doors whose location is not known, so a
    // terminal pointing to a location outside knownIds still appears somewhere.
    if (locationId.isEmpty()) {
        return !knownIds.contains(terminal.locationId);
    }
    return terminal.locationId == locationId;
}

} // namespace merovin
