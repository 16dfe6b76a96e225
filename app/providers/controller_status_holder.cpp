/*
 * Loads controller statuses through a terminal service asked for anew on each load.
 */
#include "app/providers/controller_status_holder.h"

#include "app/services/terminals/terminal_service.h"
#include "platform/errors/error.h"

namespace merovin {

namespace {

QCoro::Task<ControllerStatuses> readStatuses(TerminalServiceSource services)
{
    // An empty source and a source that returns null both end in the no-session error. The shared
    // pointer stays in the coroutine frame, which keeps the service alive until the answer
    // arrives.
    const std::shared_ptr<TerminalService> terminals = services ? services() : nullptr;
    if (!terminals) {
        throw Error({"terminal_api", "no-session"}, "no terminal service");
    }
    QCoro::Task<ControllerStatuses> asking = terminals->controllerStatus();
    ControllerStatuses statuses = co_await std::move(asking);
    co_return statuses;
}

} // namespace

ControllerStatusHolder::ControllerStatusHolder(TerminalServiceSource services, QObject* parent)
    : OneShotHolderOf<ControllerStatuses>(
          QStringLiteral("ControllerStatusHolder"), [services] { return readStatuses(services); }, parent)
{
}

} // namespace merovin
