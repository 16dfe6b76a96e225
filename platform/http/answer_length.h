#pragma once

#include "platform/http/http_headers.h"

#include <QByteArrayView>

namespace merovin {

// Whether an answer of `status` to a `method` call arrived with fewer body bytes (`received`) than its
// Content-Length names; answers without a body, with a transfer or content coding, or without a length never are.
bool answerIsShort(QByteArrayView method, int status, const HttpHeaders& headers, qint64 received);

} // namespace merovin
