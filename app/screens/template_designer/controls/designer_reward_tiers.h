#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/template_draft.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace merovin {

class MerovinButton;

// The reward tier editor: one row per tier completed with the final one, the add button; every edit reports
// the whole new list. A row keeps its text boxes while its threshold stays (the final row across counts).
class DesignerRewardTiers : public QWidget {
public:
    using TiersChanged = std::function<void(std::vector<RewardTier>)>;

    DesignerRewardTiers(std::vector<RewardTier> tiers, int stampCount, TiersChanged onChanged,
                        QWidget* parent = nullptr);

    // Shows the tiers anew; rows whose key stays are kept with what is typed in them.
    void setTiers(std::vector<RewardTier> tiers, int stampCount);

private:
    QWidget* makeRow(const RewardTier& tier, bool final);
    // The row's threshold drop-down (or the final row's label) for the tiers in use now.
    void refreshThreshold(QWidget* row, int threshold, bool final);
    static int thresholdOf(const QWidget* row);
    void report(std::vector<RewardTier> tiers);

    std::vector<RewardTier> tiers_;
    int stampCount_;
    TiersChanged onChanged_;
    QVBoxLayout* rows_;
    MerovinButton* add_;
    KeptRows kept_;
};

} // namespace merovin
