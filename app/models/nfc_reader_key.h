#pragma once

#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

class AuthedHttp;

// The account's reader key as the app REST API gives it; held in memory only. Always has pem or hex.
struct NfcReaderKey {
    std::optional<QString> pem;
    std::optional<QString> hex;
    std::optional<int> keyVersion;

    // A key from a JSON object whose pem or hex is a non-empty text; none for anything else.
    static std::optional<NfcReaderKey> fromJson(const Json& value);
    // GET /account/nfc-key within 5 s; none for any status but 200, a body of another shape or any failure.
    static QCoro::Task<std::optional<NfcReaderKey>> fetch(AuthedHttp http);
};

} // namespace merovin
