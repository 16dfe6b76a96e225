#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

// The account's reader key as the app REST API gives it; held in memory only. Always has pem or hex.
struct NfcReaderKey {
    std::optional<QString> pem;
    std::optional<QString> hex;
    std::optional<int> keyVersion;

    // A key from a JSON object whose pem or hex is a non-empty text; none for anything else.
    static std::optional<NfcReaderKey> fromJson(const Json& value);
};

} // namespace merovin
