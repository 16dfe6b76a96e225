#pragma once

#include "platform/os/animation_preference.h"

namespace merovin {

// An animation preference a test turns on and off.
class FakeAnimationPreference final : public AnimationPreference {
public:
    explicit FakeAnimationPreference(bool disabled = false) : disabled_(disabled) {}
    bool animationsDisabled() const override { return disabled_; }
    void setDisabled(bool disabled)
    {
        if (disabled != disabled_) {
            disabled_ = disabled;
            emit changed(disabled_);
        }
    }

private:
    bool disabled_;
};

} // namespace merovin
