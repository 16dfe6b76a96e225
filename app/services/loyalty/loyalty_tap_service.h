#pragma once

#include "app/models/loyalty_tap_result.h"
#include "app/models/stamp_apply_result.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// Stamps a stamp card on a valid reader tap, at most once per pass within the template's cooldown. The
// cooldown is kept for the run, per pass id, and written only after an applied stamp. Never throws.
class LoyaltyTapService {
public:
    // The stamp request: (pass, template, design, operation, count, isTotal, location id).
    using ApplyStamp = std::function<QCoro::Task<StampApplyResult>(
        firestore::Map pass, firestore::Map templateRecord, std::optional<firestore::Map> design, QString operation,
        int count, bool isTotal, std::optional<QString> locationId)>;

    static QCoro::Task<LoyaltyTapResult> stampOnTap(ApplyStamp applyStamp, std::optional<QString> locationId,
                                                    std::optional<firestore::Map> pass, std::optional<QString> passId,
                                                    std::optional<firestore::Map> design,
                                                    std::optional<firestore::Map> templateRecord);

    // The stamps the pass record holds: collectedStamps or stampCount (number or integer text), else
    // stampCollection.totalCollected, else 0.
    static int currentStampsOf(const firestore::Map& pass);

    // Forgets every cooldown.
    static void resetForTesting();
};

} // namespace merovin
