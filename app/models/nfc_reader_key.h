#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The account's reader key as the app REST API gives it; held in memory only.
struct NfcReaderKey {
    std::optional<QString> pem;
    std::optional<QString> hex;
    std::optional<int> keyVersion;
};

} // namespace merovin
