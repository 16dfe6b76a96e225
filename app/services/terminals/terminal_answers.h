#pragma once

#include "app/models/controller_status.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One controller of a status answer: `online` only for the JSON value true; numbers cut toward zero;
// anything else absent.
ControllerStatus controllerStatusFromJson(const Json& value);

// The JSON object of a terminal API answer. Below 300: {} for an empty body or a value that is no object;
// a body that is not JSON throws Error {"terminal_api", "bad-answer"}. From 300: throws TerminalApiException
// with the body's `error` and `code` when it is a JSON object holding them, else the raw body text.
Json decodeTerminalAnswer(int status, const QByteArray& body);

// `controllers` of a status answer: members whose value is an object; {} when it is no object.
ControllerStatuses controllerStatusesFrom(const Json& answer);

// `devices` of a discovery answer, in its order; absent is empty. A `devices` that is no array, or a device
// whose `lastSeenAt` is neither absent, null nor a number, throws Error {"terminal_api", "bad-answer"}.
std::vector<DiscoveredDevice> discoveredDevicesFrom(const Json& answer);

} // namespace merovin
