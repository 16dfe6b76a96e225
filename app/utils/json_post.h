#pragma once

#include "platform/http/http_message.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace merovin {

// A JSON POST of the signed-in user's REST client to a path of the app API.
using JsonPost = std::function<QCoro::Task<HttpResponse>(QString path, Json body)>;

} // namespace merovin
