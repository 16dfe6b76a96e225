/*
 * Reads a Smart Tap record from JSON and finds the pass id inside its hex payloads. fromMap folds
 * both shapes of "items" into one ordered list, and extractPassId hands each payload in turn to
 * passIdFromHex. That method decodes the hex and tries five readings in a fixed order, ending with
 * the first that gives text. The first three share serviceNumberValue, which decides whether bytes
 * can be an id.
 */
#include "app/services/reader/google_vas_record.h"

#include "app/log/log_categories.h"
#include "platform/json/json.h"

#include <QDebug>

namespace merovin {

namespace {

// The cast matters where char is signed: 0xD1 would otherwise compare as a negative number.
// Callers check the index first.
quint8 at(const QByteArray& bytes, qsizetype index)
{
    return static_cast<quint8>(bytes.at(index));
}

bool printable(quint8 byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

// Values that are not strings become their JSON text, so a serviceType of 3 is kept as "3".
QString textOf(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

// Null passes as absent, while a number with a fraction part such as 5.0 is refused.
void requireIntegerOrAbsent(const Json& map, const char* key)
{
    if (map.contains(key) && !map[key].is_null() && !map[key].is_number_integer()) {
        throw GoogleVasRecordError(std::string("GoogleVasRecord: ") + key + " is not an integer");
    }
}

} // namespace

GoogleVasRecord GoogleVasRecord::fromMap(const Json& map)
{
    GoogleVasRecord record;
    if (!map.is_object()) {
        throw GoogleVasRecordError("GoogleVasRecord: record is not a map");
    }
    // issuer and format are checked but not kept in the record.
    requireIntegerOrAbsent(map, "collectorId");
    requireIntegerOrAbsent(map, "issuer");
    requireIntegerOrAbsent(map, "format");
    record.collectorId = jsonInt(map, "collectorId", 0);
    // A repeated type keeps its first place but takes the newest payload: A=1, B=2, A=3 ends as
    // A=3, B=2. Members without a type share "unknown", so the last of them wins.
    const auto put = [&record](const QString& type, const QString& payload) {
        for (auto& item : record.items) {
            if (item.first == type) {
                item.second = payload;
                return;
            }
        }
        record.items.emplace_back(type, payload);
    };
    // The list shape is lenient: members that are not objects are skipped and other payload values
    // are turned into text. The map shape throws on a payload that is not text. Any other "items"
    // leaves the record empty.
    if (const Json* list = jsonArray(map, "items")) {
        for (const Json& member : *list) {
            if (!member.is_object()) {
                continue;
            }
            const QString type = member.contains("serviceType") && !member["serviceType"].is_null()
                                     ? textOf(member["serviceType"])
                                     : QStringLiteral("unknown");
            const QString payload =
                member.contains("payload") && !member["payload"].is_null() ? textOf(member["payload"]) : QString();
            put(type, payload);
        }
    } else if (const Json* items = jsonObject(map, "items")) {
        for (auto it = items->begin(); it != items->end(); ++it) {
            if (!it.value().is_string()) {
                throw GoogleVasRecordError("GoogleVasRecord: an item payload is not text");
            }
            put(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
        }
    }
    return record;
}

std::optional<QString> GoogleVasRecord::extractPassId() const
{
    for (const auto& item : items) {
        if (auto id = passIdFromHex(item.second); id && !id->isEmpty()) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<QString> GoogleVasRecord::passIdFromHex(const QString& hex)
{
    // An empty string passes this check, decodes to no bytes and ends as none.
    if (hex.size() % 2 != 0) {
        qCDebug(lcVas).noquote() << "Error extracting pass ID: odd number of hex digits";
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        bool ok = false;
        const uint value = QStringView(hex).mid(i, 2).toUInt(&ok, 16);
        if (!ok) {
            qCDebug(lcVas).noquote() << "Error extracting pass ID: not hexadecimal";
            return std::nullopt;
        }
        bytes.append(static_cast<char>(value));
    }
    // The order matters: the walk ties the id to a record named "n", while the later steps rely on
    // less and less structure and could pick up text from another field.
    if (auto id = serviceNumberFromNdef(bytes, 0)) {
        qCDebug(lcVas).noquote() << "pass id from the NDEF walk";
        return id;
    }
    if (auto id = serviceNumberBySignature(bytes)) {
        qCDebug(lcVas).noquote() << "pass id from the record signature";
        return id;
    }
    // No format byte is demanded here, so the hex 3132333435 gives "12345".
    if (auto id = serviceNumberValue(bytes)) {
        qCDebug(lcVas).noquote() << "pass id from the whole payload";
        return id;
    }
    const qsizetype length = bytes.size();
    // The tag is 0x54, a length, 0x6E and 0x00. The length counts the bytes after itself, so the
    // text has two fewer: with 12, it is the ten bytes from i + 4 to i + 13.
    for (qsizetype i = 0; i < length - 4; ++i) {
        if (at(bytes, i) != 0x54 || at(bytes, i + 2) != 0x6E || at(bytes, i + 3) != 0x00) {
            continue;
        }
        const int l = at(bytes, i + 1);
        if (l <= 2 || i + l + 2 > length) {
            continue;
        }
        QString text;
        // Unprintable bytes are dropped and do not end the text.
        for (qsizetype j = i + 4; j < i + l + 2; ++j) {
            if (printable(at(bytes, j))) {
                text.append(QChar(at(bytes, j)));
            }
        }
        if (text.size() >= 10) {
            qCDebug(lcVas).noquote() << "pass id from a text tag";
            return text;
        }
    }
    qsizetype bestStart = 0;
    qsizetype bestLength = 0;
    for (qsizetype i = 0; i < length;) {
        if (!printable(at(bytes, i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < length && printable(at(bytes, j))) {
            ++j;
        }
        // The strict comparison keeps the earlier of two runs of equal length.
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    // Nothing but its length marks this run as an id, so the bar is higher than the ten characters
    // of a text tag.
    if (bestLength >= 15) {
        qCDebug(lcVas).noquote() << "pass id from the longest printable run";
        return QString::fromLatin1(bytes.mid(bestStart, bestLength));
    }
    return std::nullopt;
}

std::optional<QString> GoogleVasRecord::serviceNumberValue(const QByteArray& bytes, bool requireFormatByte)
{
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    QByteArray rest = bytes;
    // A first byte of 0 to 5 is taken as the format byte and dropped: 04 41 42 gives "AB". A
    // higher one is part of the text, unless the caller insists on a format byte.
    if (at(bytes, 0) < 6) {
        rest = bytes.mid(1);
    } else if (requireFormatByte) {
        return std::nullopt;
    }
    // Zero bytes are removed wherever they stand, so 00 31 00 32 reads as "12".
    rest.replace(QByteArray(1, '\0'), QByteArray());
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    // One unprintable byte rejects the whole value, which keeps nested records, with header bytes
    // such as 0xD1, from passing as an id.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (!printable(at(rest, i))) {
            return std::nullopt;
        }
    }
    const QString text = QString::fromLatin1(rest).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> GoogleVasRecord::serviceNumberFromNdef(const QByteArray& bytes, int depth)
{
    // The caller starts at 0, so five levels are read at most and crafted nesting cannot deepen
    // the recursion further.
    if (depth >= 5) {
        return std::nullopt;
    }
    const qsizetype length = bytes.size();
    qsizetype position = 0;
    while (true) {
        if (position + 2 > length) {
            return std::nullopt;
        }
        // Header order is flags, type length, payload length, optional id length, then type, id
        // and payload. D1 01 03 6E 04 41 42 is a short record of type "n" with three payload
        // bytes, and gives "AB".
        const quint8 flags = at(bytes, position);
        const qsizetype typeLength = at(bytes, position + 1);
        qsizetype cursor = position + 2;
        qint64 payloadLength = 0;
        if (flags & 0x10) {
            if (cursor + 1 > length) {
                return std::nullopt;
            }
            payloadLength = at(bytes, cursor);
            cursor += 1;
        } else {
            if (cursor + 4 > length) {
                return std::nullopt;
            }
            // Each byte is widened before the shift, because 0x80 << 24 does not fit a 32-bit int.
            payloadLength = (qint64(at(bytes, cursor)) << 24) | (qint64(at(bytes, cursor + 1)) << 16) |
                            (qint64(at(bytes, cursor + 2)) << 8) | qint64(at(bytes, cursor + 3));
            cursor += 4;
        }
        qsizetype idLength = 0;
        if (flags & 0x08) {
            if (cursor + 1 > length) {
                return std::nullopt;
            }
            idLength = at(bytes, cursor);
            cursor += 1;
        }
        if (typeLength == 0) {
            return std::nullopt;
        }
        // The sum is checked in 64 bits before any bytes are cut out, since a four-byte length can
        // claim almost 4 GiB.
        const qint64 end = qint64(cursor) + typeLength + idLength + payloadLength;
        if (end > length) {
            return std::nullopt;
        }
        const QByteArray type = bytes.mid(cursor, typeLength);
        const QByteArray id = bytes.mid(cursor + typeLength, idLength);
        const QByteArray payload = bytes.mid(cursor + typeLength + idLength, payloadLength);
        if (type == QByteArray("n") || id == QByteArray("n")) {
            if (auto value = serviceNumberValue(payload)) {
                return value;
            }
        }
        // Any payload is tried as a nested message, whatever its type, so an inner "n" record is
        // found before a later one at this level.
        if (payloadLength > 2) {
            if (auto inner = serviceNumberFromNdef(payload, depth + 1)) {
                return inner;
            }
        }
        // 0x40 marks the last record of a message; bytes after it are not read.
        if (flags & 0x40) {
            return std::nullopt;
        }
        position = end;
    }
}

// Finds a short "n" record at any offset, where stray leading bytes defeat the walk: in FF FF D1
// 01 03 6E 04 41 42 it matches at offset 2 and gives "AB". So short a pattern can match by chance,
// hence the demand for a format byte.
std::optional<QString> GoogleVasRecord::serviceNumberBySignature(const QByteArray& bytes)
{
    const qsizetype length = bytes.size();
    for (qsizetype i = 0; i + 4 < length; ++i) {
        const quint8 flags = at(bytes, i);
        if ((flags & 0x10) && !(flags & 0x08) && at(bytes, i + 1) == 1 && at(bytes, i + 3) == 0x6E) {
            const qsizetype payloadLength = at(bytes, i + 2);
            if (i + 4 + payloadLength <= length) {
                if (auto value = serviceNumberValue(bytes.mid(i + 4, payloadLength), true)) {
                    return value;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace merovin
