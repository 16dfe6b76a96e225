#pragma once

#include "platform/errors/error.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace merovin {

// Raised by GoogleVasRecord::fromMap for a record whose fields have the wrong types.
class GoogleVasRecordError : public Error {
public:
    explicit GoogleVasRecordError(const std::string& message) : Error({"reader", "malformed-vas-record"}, message) {}
};

// One Smart Tap record of a read: the collector it belongs to and its items (service type to hex payload,
// in first-seen order). Immutable value.
struct GoogleVasRecord {
    qint64 collectorId = 0;
    std::vector<std::pair<QString, QString>> items;

    // Throws GoogleVasRecordError when collectorId, issuer or format is not an integer, or a map-shaped
    // items holds a value that is not text.
    static GoogleVasRecord fromMap(const Json& map);

    // The pass id of the first item that yields one; none when no item does.
    std::optional<QString> extractPassId() const;

    // The steps, exposed for the table tests.
    static std::optional<QString> passIdFromHex(const QString& hex);
    static std::optional<QString> serviceNumberFromNdef(const QByteArray& bytes, int depth);
    static std::optional<QString> serviceNumberBySignature(const QByteArray& bytes);
    static std::optional<QString> serviceNumberValue(const QByteArray& bytes, bool requireFormatByte = false);
};

} // namespace merovin
