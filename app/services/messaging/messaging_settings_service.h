#pragma once

#include "app/models/message_channel_texts.h"
#include "app/services/auth/authed_http.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

// The price of one message per channel: GET /messaging/rates; none without a client, for a status of 300
// or more, a body of another shape or any failure.
QCoro::Task<std::optional<MessagingRates>> messagingRates(std::optional<AuthedHttp> http);

} // namespace merovin
