/*
 * Raises a flag once a detected phone has outlasted a short delay, and lowers it on readEnded() or
 * after a stretch without detections.
 */
#include "app/providers/card_reader/phone_read_indicator.h"

namespace merovin {

void PhoneReadIndicator::phoneDetected()
{
    if (disposed_) {
        return;
    }
    endTimer_ = clock_.singleShot(kAutoEndMs, [this] { readEnded(); });
    if (value_.value() || showTimer_.isActive()) {
        return;
    }
    showTimer_ = clock_.singleShot(kShowDelayMs, [this] {
        if (!disposed_) {
            value_.setValue(true);
        }
    });
}

void PhoneReadIndicator::readEnded()
{
    showTimer_.cancel();
    endTimer_.cancel();
    if (!disposed_) {
        value_.setValue(false);
    }
}

void PhoneReadIndicator::dispose()
{
    // Must come before the flag, since readEnded() leaves value_ alone once disposed_ is set.
    readEnded();
    disposed_ = true;
    value_.dispose();
}

} // namespace merovin
