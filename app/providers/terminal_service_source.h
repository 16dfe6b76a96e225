#pragma once

#include <functional>
#include <memory>

namespace merovin {

class CloudClients;
class TerminalService;

// Makes the terminal service a view or holder uses, asked at each use (so a view made before it has a
// parent still reaches its session's).
using TerminalServiceSource = std::function<std::shared_ptr<TerminalService>()>;

// The terminal service of the run's clients' session; none without clients.
std::shared_ptr<TerminalService> sessionTerminalService(const std::shared_ptr<CloudClients>& clients);

} // namespace merovin
