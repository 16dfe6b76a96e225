#include "platform/os/animation_preference.h"

#include <windows.h>

namespace merovin::detail {

void readDesktopAnimationsDisabled(QObject*, std::function<void(std::optional<bool>)> done)
{
    BOOL enabled = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) {
        done(std::nullopt);
        return;
    }
    done(enabled == FALSE);
}

} // namespace merovin::detail
