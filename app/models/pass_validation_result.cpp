/*
 * Makes changed copies of a scan result and leaves the original untouched; set the pass data
 * before the tap, since withPassData clears it.
 */
#include "app/models/pass_validation_result.h"

namespace merovin {

PassValidationResult PassValidationResult::withPassData(firestore::Map data) const
{
    PassValidationResult copy = *this;
    copy.passData = std::move(data);
    copy.loyaltyTap.reset();
    return copy;
}

PassValidationResult PassValidationResult::withLoyaltyTap(LoyaltyTapResult tap) const
{
    PassValidationResult copy = *this;
    copy.loyaltyTap = std::move(tap);
    return copy;
}

} // namespace merovin
