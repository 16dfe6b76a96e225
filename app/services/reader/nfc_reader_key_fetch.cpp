/*
 * Asks the account service for the reader key and folds a timeout, a bad status or an unreadable
 * body into none, so the caller has a single missing-key case to handle.
 */
#include "app/services/reader/nfc_reader_key_fetch.h"

#include "app/services/auth/authed_http.h"
#include "platform/async/with_timeout.h"
#include "platform/json/json.h"

namespace merovin {

QCoro::Task<std::optional<NfcReaderKey>> fetchNfcReaderKey(AuthedHttp http)
{
    try {
        QCoro::Task<HttpResponse> fetching = withTimeout(http.get(QStringLiteral("/account/nfc-key")), 5000);
        const HttpResponse response = co_await std::move(fetching);
        if (response.status != 200) {
            co_return std::nullopt;
        }
        const auto body = parseJson(QString::fromUtf8(response.body).toUtf8());
        if (!body) {
            co_return std::nullopt;
        }
        co_return NfcReaderKey::fromJson(*body);
    } catch (...) {
        // Swallowing a cancellation here would let a cancelled caller carry on as if the account
        // simply had no key.
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
    co_return std::nullopt;
}

} // namespace merovin
