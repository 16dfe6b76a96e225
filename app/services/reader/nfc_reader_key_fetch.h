#pragma once

#include "app/models/nfc_reader_key.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

class AuthedHttp;

// The account's reader key: GET /account/nfc-key within 5 s; none for any status but 200, a body of another
// shape or any failure but a cancellation.
QCoro::Task<std::optional<NfcReaderKey>> fetchNfcReaderKey(AuthedHttp http);

} // namespace merovin
