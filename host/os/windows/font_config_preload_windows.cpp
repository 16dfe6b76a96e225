#include "host/font_config_preload.h"

namespace merovin::host {

// The toolkit reads the fonts from the system directly here: nothing to read ahead.
FontPreload preloadFontConfiguration()
{
    return FontPreload();
}

FontPreload preloadFontList(FontPreload configuration)
{
    return configuration;
}

} // namespace merovin::host
