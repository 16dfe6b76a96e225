#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <chrono>

namespace merovin {

// Whether and how a reader tap stamps a card: a template value wins over the design's, also when it is
// invalid (it then falls to the default).
struct LoyaltyStampRule {
    bool applies = false;
    int stampsPerTap = 0;
    std::chrono::seconds cooldown{0};

    static LoyaltyStampRule forTemplate(const firestore::Map* templateRecord, const firestore::Map* design);
    // A loyalty template whose design collects stamps.
    static bool isStampTemplate(const firestore::Map* templateRecord, const firestore::Map* design);
    // The design's stampCount (number or integer text); 0, no limit, when absent or unreadable.
    static int capacityOf(const firestore::Map* design);
    // A number truncated or an integer text, when above 0; else `fallback`.
    static int positiveIntOr(const firestore::Value* value, int fallback);

    bool operator==(const LoyaltyStampRule&) const = default;
};

} // namespace merovin
