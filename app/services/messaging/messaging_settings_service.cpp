/*
 * Fetches the message prices with one GET and folds a missing client, a refused status and a
 * thrown exception into the same empty answer.
 */
#include "app/services/messaging/messaging_settings_service.h"

#include "app/log/log_categories.h"
#include "platform/async/scope_link.h"

namespace merovin {

QCoro::Task<std::optional<MessagingRates>> messagingRates(std::optional<AuthedHttp> http)
{
    if (!http) {
        co_return std::nullopt;
    }
    try {
        const QString path = QStringLiteral("/messaging/rates");
        const HttpResponse response = co_await http->get(path);
        // 299 is still parsed and 300 is not. A refusal by status leaves no log line, unlike an
        // exception.
        if (response.status >= 300) {
            co_return std::nullopt;
        }
        co_return messagingRatesFromBody(response.body);
    } catch (const std::exception& error) {
        qCDebug(lcMessaging) << "Message prices not loaded:" << error.what();
        co_return std::nullopt;
    }
}

} // namespace merovin
