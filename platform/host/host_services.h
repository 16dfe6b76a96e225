#pragma once

#include <string>
#include <vector>

class QWidget;

namespace merovin {

class ChannelMessenger;

// What the host hands the application library when it starts it.
struct HostServices {
    QWidget* window = nullptr;             // the top-level window
    QWidget* view = nullptr;               // the engine view: the application's root view goes in here
    ChannelMessenger* messenger = nullptr; // named channels served by the host
    std::string dataDirectory;             // the `data` folder next to the executable
};

// The application library's file in the `data` folder, by its full name: the toolkit would try other spellings
// of a bare "app" first.
#ifdef _WIN32
inline constexpr const char* kAppLibraryFile = "app.dll";
#else
inline constexpr const char* kAppLibraryFile = "libapp.so";
#endif

// The application library's entry, resolved by name from it.
// Returns 0 when the application has built its first view.
using AppEntryFunction = int (*)(HostServices* host, const std::vector<std::string>* arguments);
inline constexpr const char* kAppEntrySymbol = "merovin_app_main";

} // namespace merovin
