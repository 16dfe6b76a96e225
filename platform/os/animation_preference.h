#pragma once

#include <QObject>
#include <memory>
#include <optional>

namespace merovin {

// Whether the system asks programs to leave out animations, with a signal whenever that changes.
class AnimationPreference : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool animationsDisabled() const = 0;

signals:
    void changed(bool disabled);
};

// MEROVIN_ANIMATIONS set to "0"/"off"/"false" disables them and "1"/"on"/"true" enables them, whatever the desktop
// says; none when unset or unreadable.
std::optional<bool> animationsDisabledByEnvironment();

// The system's answer, asked again every few seconds: the environment override, else the Windows client-area
// animation setting or, on Linux, the desktop's enable-animations setting. The process-wide instance.
AnimationPreference& systemAnimationPreference();

namespace detail {
// Asks the desktop, in-process (none when it cannot tell); each system's own. The first call may come from any
// thread, and the later ones once it has returned.
std::optional<bool> readDesktopAnimationsDisabled();
} // namespace detail

} // namespace merovin
