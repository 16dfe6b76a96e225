/*
 * Builds a log line from a fixed list of keys, then adds the atr and the payload under rules of
 * their own. A value outside these is never written; a reply with no known key is logged by its
 * key names alone.
 */
#include "app/services/reader/cli_reply_summary.h"

#include "platform/json/json.h"

#include <QStringList>

namespace merovin {

namespace {

// Strings go in without JSON quotes, so status "error" with error "no_card" reads status=error
// error=no_card.
QString valueText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(toText(value));
}

} // namespace

QString formatCliReplyForLog(const Json& reply)
{
    // The order here is the order in the log line. A key added here has its value logged in full,
    // so keys with secret values must stay out.
    static const char* const keys[] = {"status",
                                       "error",
                                       "errorCode",
                                       "message",
                                       "walletType",
                                       "isPhone",
                                       "retryAfterMs",
                                       "refreshed",
                                       "version",
                                       "gitSha",
                                       "legacyTiming",
                                       "reader",
                                       "readerEverFound",
                                       "readerPresent",
                                       "isPolling",
                                       "restartRecommended",
                                       "restartReason",
                                       "googleCircuitBreakerActive",
                                       "consecutiveGoogleTimeouts",
                                       "uptimeHours",
                                       "memoryMB",
                                       "vasIdleSeconds",
                                       "secondsSinceLastSuccess",
                                       "lastCardReadAt",
                                       "lastPresenceAt",
                                       "cardPresent",
                                       "parked",
                                       "nvmWrite",
                                       "ltpkNvmWrites",
                                       "ltpkNvmSkips",
                                       "ltpkSelfHealed"};
    if (!reply.is_object()) {
        return QString();
    }
    QStringList parts;
    for (const char* key : keys) {
        if (const auto it = reply.find(key); it != reply.end()) {
            parts << QString::fromLatin1(key) + QLatin1Char('=') + valueText(*it);
        }
    }
    // A reply with status "ok" and isPhone false or absent leaves its atr out without a mark.
    if (const auto atr = reply.find("atr"); atr != reply.end()) {
        if (jsonString(reply, "status") == std::string("error") || jsonBool(reply, "isPhone") == true) {
            parts << QStringLiteral("atr=") + valueText(*atr);
        }
    }
    // The "c" after %1 is literal text: a payload of "9F2A" is logged as payload=<4c>. A payload
    // that is not a string, null included, is logged as <present>.
    if (const auto payload = reply.find("payload"); payload != reply.end()) {
        parts << (payload->is_string()
                      ? QStringLiteral("payload=<%1c>").arg(QString::fromStdString(payload->get<std::string>()).size())
                      : QStringLiteral("payload=<present>"));
    }
    // Values stay out here because nothing is known about these keys. An empty object gives an
    // empty string.
    if (parts.isEmpty()) {
        QStringList names;
        for (const auto& [key, value] : reply.items()) {
            names << QString::fromStdString(key);
        }
        return names.join(QStringLiteral(", "));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace merovin
