#pragma once

#include "app/models/loyalty_tap_result.h"
#include "app/models/pass_rejection_reason.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One row of the scan result: label, value, fieldKey, then the status keys where they apply.
using DetailRow = firestore::Map;

// The outcome of one validation of a scanned pass; an immutable value, changed only by copying.
struct PassValidationResult {
    bool isValid = false;
    std::vector<DetailRow> details;
    std::optional<QString> message;
    std::optional<QString> passId;
    std::optional<firestore::Map> templateRecord; // the pass's template record
    std::optional<firestore::Map> passTemplate;   // that template's pass design
    std::optional<firestore::Map> passData;
    std::optional<QString> memberId;
    std::optional<LoyaltyTapResult> loyaltyTap;
    std::optional<PassRejectionReason> rejectionReason;
    bool inActiveTemplateSet = true;

    bool operator==(const PassValidationResult&) const = default;

    // A copy with the pass data replaced and no loyalty tap.
    PassValidationResult withPassData(firestore::Map data) const;
    PassValidationResult withLoyaltyTap(LoyaltyTapResult tap) const;
};

} // namespace merovin
