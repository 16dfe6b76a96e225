#include "platform/os/animation_preference.h"
#include "platform/os/linux/desktop_animation_setting.h"

namespace merovin::detail {

std::optional<bool> readDesktopAnimationsDisabled()
{
    // Kept for the process: its settings store follows the desktop's changes.
    static const auto* setting = new DesktopAnimationSetting();
    return setting->animationsDisabled();
}

} // namespace merovin::detail
