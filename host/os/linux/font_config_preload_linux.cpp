#include "host/font_config_preload.h"

#include <QFontDatabase>
#include <QStringList>

namespace merovin::host {

FontPreload preloadFontConfiguration()
{
    // Listing the families reads fontconfig's configuration and fills the toolkit's font list, both under the
    // toolkit's own lock.
    return FontPreload(std::thread([] { QFontDatabase::families(); }));
}

} // namespace merovin::host
