/*
 * Translates between the channel's words and the numbers behind them: method names become
 * operations, and task states become answer texts. Names must match exactly, case included. An
 * unknown name gives no operation, while a missing or unlisted state still gives a text.
 */
#include "host/startup_task_backend.h"

namespace merovin::host {

std::optional<StartupTaskOperation> startupTaskOperationFromMethod(std::string_view method)
{
    if (method == "getState") {
        return StartupTaskOperation::getState;
    }
    if (method == "requestEnable") {
        return StartupTaskOperation::requestEnable;
    }
    if (method == "disable") {
        return StartupTaskOperation::disable;
    }
    return std::nullopt;
}

const char* startupTaskAnswer(std::optional<int> state)
{
    if (!state) {
        return "unavailable";
    }
    switch (*state) {
    case 0:
        return "disabled";
    case 1:
        return "disabledByUser";
    case 2:
        return "enabled";
    case 3:
        return "disabledByPolicy";
    case 4:
        return "enabledByPolicy";
    default:
        return "unavailable";
    }
}

} // namespace merovin::host
