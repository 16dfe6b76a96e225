#include "host/font_config_preload.h"

#include <QLibrary>
#include <thread>

namespace merovin::host {

void preloadFontConfiguration()
{
    // The toolkit has loaded fontconfig already; its first FcInit() reads the configuration once for the
    // process, and the toolkit's own call then returns at once.
    using InitFunction = int (*)();
    const auto init = reinterpret_cast<InitFunction>(QLibrary::resolve(QStringLiteral("fontconfig"), 1, "FcInit"));
    if (init != nullptr) {
        std::thread(init).detach();
    }
}

} // namespace merovin::host
