/*
 * Turns the JSON reply to a pass read into typed fields, sorts the outcome into a kind and
 * computes how much longer than its window an answer may take. fromJson() throws on a text field
 * or timestamp of the wrong type. classifyReadPassReply() works on the finished struct, so replies
 * from the tool and outcomes built by fromBridge() go through the same tests.
 */
#include "app/services/reader/kestrune_cli_result.h"

#include "app/models/phone_read.h"

#include <QStringList>
#include <algorithm>

namespace merovin {

namespace {

std::optional<QString> textField(const Json& reply, const char* key)
{
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw KestruneCliResultError(std::string("read_pass reply: ") + key + " is not a text");
    }
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

KestruneCliResult KestruneCliResult::fromJson(const Json& reply)
{
    KestruneCliResult result;
    result.walletType = textField(reply, "walletType");
    result.payload = textField(reply, "payload");
    result.atr = textField(reply, "atr");
    const auto error = textField(reply, "error");
    const auto errorCode = textField(reply, "errorCode");
    result.message = textField(reply, "message");
    if (const auto it = reply.find("timestamp"); it != reply.end() && !it->is_null()) {
        if (!it->is_number_integer()) {
            throw KestruneCliResultError("read_pass reply: timestamp is not an integer");
        }
        result.timestamp = it->get<qint64>();
    }
    // When a reply carries both, error wins over errorCode. Either one alone keeps ok false, even
    // with status "ok".
    result.error = error ? error : errorCode;
    result.ok = jsonString(reply, "status") == std::string("ok") && !error && !errorCode;
    if (const Json* records = jsonArray(reply, "records")) {
        std::vector<Json> copied;
        for (const Json& record : *records) {
            // An entry that is no object becomes an empty one, so count and positions still match
            // the reply.
            copied.push_back(record.is_object() ? record : Json::object());
        }
        result.records = std::move(copied);
    }
    if (result.walletType == QStringLiteral("physical")) {
        // An explicit flag wins; without one, payload and ATR decide. Other wallet types keep
        // isPhone at false.
        if (const auto flag = jsonBool(reply, "isPhone")) {
            result.isPhone = *flag;
        } else {
            result.isPhone = isPhoneLikeRead(result.payload.value_or(QString()), result.atr);
        }
    }
    if (const auto retry = jsonNumber(reply, "retryAfterMs")) {
        result.retryAfterMs = static_cast<qint64>(*retry);
    }
    result.noReply = jsonBool(reply, "noReply") == true;
    return result;
}

KestruneCliResult KestruneCliResult::fromBridge(const QString& error, const QString& message)
{
    KestruneCliResult result;
    result.error = error;
    result.message = message;
    return result;
}

ReadPassReplyKind classifyReadPassReply(const KestruneCliResult& result)
{
    if (result.ok) {
        return ReadPassReplyKind::read;
    }
    // Tested before the error text: a result with noReply set and the error "busy" counts as
    // noReply.
    if (result.noReply) {
        return ReadPassReplyKind::noReply;
    }
    if (result.isReaderBusy()) {
        return ReadPassReplyKind::busy;
    }
    static const QStringList normal = {QStringLiteral("timeout"),          QStringLiteral("no_pass"),
                                       QStringLiteral("no_card"),          QStringLiteral("user_intervention"),
                                       QStringLiteral("card_read_failed"), QStringLiteral("card_parked"),
                                       QStringLiteral("other_card")};
    if (result.error && normal.contains(*result.error)) {
        return ReadPassReplyKind::normalPoll;
    }
    return ReadPassReplyKind::failure;
}

qint64 readPassResponseMarginMs(std::optional<qint64> readPassMaxOverrunMs)
{
    if (readPassMaxOverrunMs && *readPassMaxOverrunMs > 0) {
        // An overrun of 1500 gives 5500, raised to 8000, while 6000 gives 10000.
        return std::max<qint64>(*readPassMaxOverrunMs + 4000, 8000);
    }
    return 16000;
}

} // namespace merovin
