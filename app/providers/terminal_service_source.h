#pragma once

#include <functional>
#include <memory>

namespace merovin {

class TerminalService;

// Makes the terminal service a view or holder uses, asked at each use (so a view made before it has a
// parent still reaches its session's).
using TerminalServiceSource = std::function<std::shared_ptr<TerminalService>()>;

} // namespace merovin
