/*
 * Gives the terminal service for the clients' session by asking TerminalService::forSession().
 */
#include "app/providers/terminal_service_source.h"

#include "app/services/terminals/terminal_service.h"

namespace merovin {

std::shared_ptr<TerminalService> sessionTerminalService(const std::shared_ptr<CloudClients>& clients)
{
    return TerminalService::forSession(clients);
}

} // namespace merovin
