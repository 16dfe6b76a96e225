#pragma once

#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace merovin {

// Raised by KestruneCliResult::fromJson for a reply whose fields have the wrong types.
class KestruneCliResultError : public Error {
public:
    explicit KestruneCliResultError(const std::string& message) : Error({"reader", "malformed-result"}, message) {}
};

// The parsed answer of one pass read, or an outcome the bridge made itself ("restarting", "cooldown", ...).
struct KestruneCliResult {
    bool ok = false;
    std::optional<QString> walletType;
    std::optional<QString> payload;
    std::optional<qint64> timestamp;
    std::optional<QString> error;
    std::optional<QString> message;
    std::optional<std::vector<Json>> records; // each an object
    std::optional<QString> atr;
    bool isPhone = false;
    std::optional<qint64> retryAfterMs;
    bool noReply = false;

    // Throws KestruneCliResultError when a text field is neither text nor null, or timestamp is no integer.
    static KestruneCliResult fromJson(const Json& reply);
    static KestruneCliResult fromBridge(const QString& error, const QString& message);

    bool isCardParked() const { return error == QStringLiteral("card_parked"); }
    bool isCardReadFailed() const { return error == QStringLiteral("card_read_failed"); }
    bool isNoCard() const { return error == QStringLiteral("no_card"); }
    bool isNoReader() const { return error == QStringLiteral("no_reader"); }
    bool isTimeout() const { return error == QStringLiteral("timeout"); }
    bool isUserIntervention() const { return error == QStringLiteral("user_intervention"); }
    bool isOtherCard() const { return error == QStringLiteral("other_card"); }
    bool isReaderBusy() const { return error == QStringLiteral("reader_busy") || error == QStringLiteral("busy"); }
};

enum class ReadPassReplyKind { read, noReply, busy, normalPoll, failure };

// First match wins: a read, the bridge's own time-out, busy, a normal poll, else a failure.
ReadPassReplyKind classifyReadPassReply(const KestruneCliResult& result);

// How long past its window a read_pass answer may come: max(m + 4000, 8000) for a reported overrun m > 0,
// else 16000 ms.
qint64 readPassResponseMarginMs(std::optional<qint64> readPassMaxOverrunMs);

} // namespace merovin
