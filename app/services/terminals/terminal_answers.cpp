/*
 * Turns raw terminal API answers into typed results in two stages. decodeTerminalAnswer settles
 * success or refusal from the HTTP status and hands on a JSON object; controllerStatusesFrom and
 * discoveredDevicesFrom then read their lists out of that object. Field lookups go through
 * memberOf, so a missing member and a JSON null read the same. No state is kept between calls.
 */
#include "app/services/terminals/terminal_answers.h"

#include "app/services/terminals/terminal_api_exception.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

#include <cmath>

namespace merovin {

namespace {

Error badAnswer(const std::string& why)
{
    return Error({"terminal_api", "bad-answer"}, "The terminal API answered " + why);
}

// A JSON value in text form: a string as it is, anything else as JSON.
QString textOf(const Json& value)
{
    // dump() would put quotes around a string, so strings take their own path: "X1" stays X1,
    // while the number 12 becomes the text 12.
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

std::optional<qint64> wholeNumber(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    // The bound lies just inside the qint64 range, because casting a double outside that range is
    // undefined. 3.9 gives 3, -2.7 gives -2, and 1e19 gives no value.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::abs(number) < 9.2e18) {
            return static_cast<qint64>(std::trunc(number));
        }
    }
    return std::nullopt;
}

// The returned pointer refers into `object`, so it is valid only while that object lives
// unchanged.
const Json* memberOf(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

} // namespace

ControllerStatus controllerStatusFromJson(const Json& value)
{
    ControllerStatus status;
    const Json* online = memberOf(value, "online");
    status.online = online != nullptr && online->is_boolean() && online->get<bool>();
    if (const Json* seen = memberOf(value, "lastSeenAt")) {
        status.lastSeenAt = wholeNumber(*seen);
    }
    if (const Json* model = memberOf(value, "model")) {
        status.model = textOf(*model);
    }
    if (const Json* readers = memberOf(value, "readerCount")) {
        status.readerCount = wholeNumber(*readers);
    }
    return status;
}

Json decodeTerminalAnswer(int status, const QByteArray& body)
{
    const QString text = utf8Body(body);
    if (status < 300) {
        // An empty text would fail to parse, so it is answered first; readers of the {} simply
        // find no members.
        if (body.isEmpty()) {
            return Json::object();
        }
        std::optional<Json> parsed = parseJson(text.toStdString());
        if (!parsed) {
            throw badAnswer("with a body that is not JSON");
        }
        return parsed->is_object() ? std::move(*parsed) : Json::object();
    }
    // The whole body is the fallback text: a 502 with an HTML page reports that page and no code,
    // while a 409 with {"error":"Taken","code":"duplicate"} reports Taken and duplicate.
    QString error = text;
    std::optional<QString> code;
    if (const std::optional<Json> parsed = parseJson(text.toStdString()); parsed && parsed->is_object()) {
        if (const Json* message = memberOf(*parsed, "error")) {
            error = textOf(*message);
        }
        if (const Json* given = memberOf(*parsed, "code")) {
            code = textOf(*given);
        }
    }
    throw TerminalApiException(status, error, code);
}

ControllerStatuses controllerStatusesFrom(const Json& answer)
{
    ControllerStatuses statuses;
    const Json* controllers = memberOf(answer, "controllers");
    if (controllers == nullptr || !controllers->is_object()) {
        return statuses;
    }
    for (const auto& [serial, value] : controllers->items()) {
        // The member name is the serial and becomes the map key; an entry that is no object is
        // dropped without losing the others.
        if (value.is_object()) {
            statuses.insert(QString::fromStdString(serial), controllerStatusFromJson(value));
        }
    }
    return statuses;
}

std::vector<DiscoveredDevice> discoveredDevicesFrom(const Json& answer)
{
    std::vector<DiscoveredDevice> devices;
    const Json* list = memberOf(answer, "devices");
    if (list == nullptr) {
        return devices;
    }
    if (!list->is_array()) {
        throw badAnswer("with `devices` that is not a list");
    }
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        // Only the type is checked here; the value is not copied to the device. An entry that is
        // no object is skipped, but a wrong type in this field fails the whole list.
        if (const Json* seen = memberOf(entry, "lastSeenAt"); seen != nullptr && !seen->is_number()) {
            throw badAnswer("with a device whose `lastSeenAt` is not a number");
        }
        DiscoveredDevice device;
        if (const Json* serial = memberOf(entry, "serialNumber")) {
            device.serialNumber = textOf(*serial);
        }
        if (const Json* model = memberOf(entry, "model")) {
            device.model = textOf(*model);
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace merovin
