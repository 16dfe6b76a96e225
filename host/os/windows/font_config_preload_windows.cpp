#include "host/font_config_preload.h"

namespace merovin::host {

// The toolkit reads the fonts from the system directly here: nothing to read ahead.
void preloadFontConfiguration()
{
}

} // namespace merovin::host
