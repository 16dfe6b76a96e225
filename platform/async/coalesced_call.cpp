/*
 * Folds a burst of requests into one zero-delay timer shot.
 */
#include "platform/async/coalesced_call.h"

#include <QTimer>

namespace merovin {

void CoalescedCall::request()
{
    if (pending_) {
        return;
    }
    pending_ = true;
    QTimer::singleShot(0, context_, [this] {
        // Cleared first, so the action itself may request another run.
        pending_ = false;
        action_();
    });
}

} // namespace merovin
