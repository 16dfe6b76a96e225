#pragma once

#include "platform/errors/error.h"

#include <QString>

namespace merovin {

// A camera failure: a gateway that is not an allowed origin, or a player whose TLS check cannot hold.
class CameraGatewayError : public Error {
public:
    CameraGatewayError(const char* value, const QString& message) : Error({"cameras", value}, message.toStdString()) {}
};

} // namespace merovin
