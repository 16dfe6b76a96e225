#pragma once

#include "app/screens/campaigns/wizard/campaign_step_view.h"

#include <QList>
#include <optional>

namespace merovin {

// When the campaign sends: scheduled (once or recurring) or triggered (an event, the birthday or the pass
// expiry), with the inputs of the chosen kind. Every input writes into the draft at once.
class DesktopTriggerStep : public CampaignStepView {
    Q_OBJECT
public:
    DesktopTriggerStep(CampaignDraft draft, CampaignDraftChanged onChanged, std::optional<int> stampCount,
                       bool offersExpiryAnchor, QWidget* parent = nullptr);
    void setDraft(const CampaignDraft& draft) override;

protected:
    void refresh() override;

private:
    // The kept rows of each kind's inputs.
    QList<QWidget*> oneTimeRows();
    QList<QWidget*> recurringRows();
    QList<QWidget*> triggeredRows();

    std::optional<int> stampCount_;
    bool offersExpiryAnchor_;
};

} // namespace merovin
