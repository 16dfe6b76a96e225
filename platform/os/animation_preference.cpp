#include "platform/os/animation_preference.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <thread>

namespace merovin {

namespace {

constexpr int kPollMs = 3000;

// Polls the environment and the desktop, reporting changes. The desktop's first answer comes from a worker
// thread, as that read loads the desktop's settings library; it arrives before the first frames are painted.
// The application object waits for the worker as it goes: a process that exits while the worker still loads
// the library crashes in the loader.
class SystemAnimationPreference final : public AnimationPreference {
public:
    SystemAnimationPreference()
    {
        if (const std::optional<bool> forced = animationsDisabledByEnvironment()) {
            apply(*forced);
        }
        worker_ = std::thread([this] {
            const std::optional<bool> desktop = detail::readDesktopAnimationsDisabled();
            QMetaObject::invokeMethod(
                this,
                [this, desktop] {
                    desktopRead_ = true;
                    if (!animationsDisabledByEnvironment()) {
                        apply(desktop.value_or(false));
                    }
                },
                Qt::QueuedConnection);
        });
        qAddPostRoutine(&SystemAnimationPreference::waitForWorker);
        timer_.setInterval(kPollMs);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    bool animationsDisabled() const override { return disabled_; }

    static void waitForWorker();

private:
    void poll()
    {
        if (const std::optional<bool> forced = animationsDisabledByEnvironment()) {
            apply(*forced);
            return;
        }
        if (desktopRead_) {
            apply(detail::readDesktopAnimationsDisabled().value_or(false));
        }
    }

    void apply(bool disabled)
    {
        if (disabled != disabled_) {
            disabled_ = disabled;
            emit changed(disabled_);
        }
    }

    // Set once the worker's first read has returned; the desktop is asked on this thread from then on.
    bool desktopRead_ = false;
    bool disabled_ = false;
    QTimer timer_;
    std::thread worker_;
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

namespace {

SystemAnimationPreference* gPreference = nullptr;

void SystemAnimationPreference::waitForWorker()
{
    if (gPreference != nullptr && gPreference->worker_.joinable()) {
        gPreference->worker_.join();
    }
}

} // namespace

AnimationPreference& systemAnimationPreference()
{
    static auto* preference = gPreference = new SystemAnimationPreference();
    return *preference;
}

} // namespace merovin
