#include "host/font_config_preload.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace merovin::host {

FontPreload preloadFontConfiguration()
{
    // Parses the configuration and maps the font caches; the toolkit's own start does not wait for it.
    return FontPreload(std::thread([] { FcInit(); }));
}

FontPreload preloadFontList(FontPreload configuration)
{
    // Listing the families fills the toolkit's font list from that configuration, under the toolkit's own lock.
    return FontPreload(std::thread([configuration = std::move(configuration)]() mutable {
        configuration.wait();
        QFontDatabase::families();
    }));
}

} // namespace merovin::host
