/*
 * Exports the unmangled entry point through which a host starts the application, returning 1
 * without a host and reading null arguments as an empty list.
 */
#include "app/main/app_main.h"

#ifdef _WIN32
#define MEROVIN_APP_EXPORT __declspec(dllexport)
#else
#define MEROVIN_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" MEROVIN_APP_EXPORT int merovin_app_main(merovin::HostServices* host,
                                                   const std::vector<std::string>* arguments)
{
    if (host == nullptr) {
        return 1;
    }
    return merovin::runApplication(*host, arguments ? *arguments : std::vector<std::string>{});
}
