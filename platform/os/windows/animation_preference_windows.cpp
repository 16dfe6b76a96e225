#include "platform/os/animation_preference.h"

#include <windows.h>

namespace merovin::detail {

std::optional<bool> readDesktopAnimationsDisabled()
{
    BOOL enabled = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) {
        return std::nullopt;
    }
    return enabled == FALSE;
}

} // namespace merovin::detail
