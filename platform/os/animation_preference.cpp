#include "platform/os/animation_preference.h"

#include <QTimer>

namespace merovin {

namespace {

constexpr int kPollMs = 3000;

// Polls the environment and the desktop, reporting changes.
class SystemAnimationPreference final : public AnimationPreference {
public:
    SystemAnimationPreference()
    {
        poll();
        timer_.setInterval(kPollMs);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    bool animationsDisabled() const override { return disabled_; }

private:
    void poll()
    {
        if (const std::optional<bool> forced = animationsDisabledByEnvironment()) {
            apply(*forced);
            return;
        }
        apply(detail::readDesktopAnimationsDisabled().value_or(false));
    }

    void apply(bool disabled)
    {
        if (disabled != disabled_) {
            disabled_ = disabled;
            emit changed(disabled_);
        }
    }

    bool disabled_ = false;
    QTimer timer_;
};

} // namespace

std::optional<bool> animationsDisabledByEnvironment()
{
    const QByteArray value = qgetenv("MEROVIN_ANIMATIONS").trimmed().toLower();
    if (value == "0" || value == "off" || value == "false") {
        return true;
    }
    if (value == "1" || value == "on" || value == "true") {
        return false;
    }
    return std::nullopt;
}

AnimationPreference& systemAnimationPreference()
{
    static auto* preference = new SystemAnimationPreference();
    return *preference;
}

} // namespace merovin
