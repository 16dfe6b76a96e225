#pragma once

#include "app/models/template_draft.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

// The thresholds a tier row's drop-down offers (1 to count - 1), each enabled when no row uses it or it is the
// row's own.
struct TierThresholdOption {
    int threshold = 0;
    bool enabled = false;

    bool operator==(const TierThresholdOption&) const = default;
};
std::vector<TierThresholdOption> tierThresholdOptions(const std::vector<RewardTier>& rows, int count, int own);

// The reward tiers of a stamp card: one row per tier with the final one always present, an add button while a
// threshold is free; every change reports the whole new list.
class RewardTiersEditor : public QWidget {
    Q_OBJECT
public:
    RewardTiersEditor(std::vector<RewardTier> tiers, int stampCount,
                      std::function<void(std::vector<RewardTier>)> onChanged, QWidget* parent = nullptr);

private:
    std::vector<RewardTier> tiers_;
    int count_;
    std::function<void(std::vector<RewardTier>)> onChanged_;
};

} // namespace merovin
