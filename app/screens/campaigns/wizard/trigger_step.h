#pragma once

#include "app/screens/campaigns/wizard/campaign_step_view.h"

#include <optional>

class QVBoxLayout;

namespace merovin {

// When the campaign sends: scheduled (once or recurring) or triggered (an event, the birthday or the pass
// expiry), with the inputs of the chosen kind. Every input writes into the draft at once.
class DesktopTriggerStep : public CampaignStepView {
    Q_OBJECT
public:
    DesktopTriggerStep(CampaignDraft draft, CampaignDraftChanged onChanged, std::optional<int> stampCount,
                       bool offersExpiryAnchor, QWidget* parent = nullptr);
    void setDraft(const CampaignDraft& draft) override;

private:
    void rebuild();
    QWidget* oneTimeSection();
    QWidget* recurringSection();
    QWidget* triggeredSection();

    std::optional<int> stampCount_;
    bool offersExpiryAnchor_;
    std::optional<CampaignDraft> shownShape_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

} // namespace merovin
