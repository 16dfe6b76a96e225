#pragma once

#include <string>
#include <vector>

class QWidget;

namespace merovin {

class ChannelMessenger;
class FontQueriesAhead;

// What the host hands the application library when it starts it.
struct HostServices {
    QWidget* window = nullptr;               // the top-level window
    QWidget* view = nullptr;                 // the engine view: the application's root view goes in here
    ChannelMessenger* messenger = nullptr;   // named channels served by the host
    std::string dataDirectory;               // the `data` folder next to the executable
    FontQueriesAhead* fontQueries = nullptr; // where the toolkit's font questions can be asked ahead; else none
};

// The application library's entry, resolved by name from that library in the `data` folder.
// Returns 0 when the application has built its first view.
using AppEntryFunction = int (*)(HostServices* host, const std::vector<std::string>* arguments);
inline constexpr const char* kAppEntrySymbol = "merovin_app_main";

} // namespace merovin
