#pragma once

#include "app/screens/campaigns/wizard/campaign_step_view.h"

#include <optional>

namespace merovin {

// The campaign in words (when, to whom, what) and the choice between activating now and saving a draft.
class DesktopReviewStep : public CampaignStepView {
    Q_OBJECT
public:
    DesktopReviewStep(CampaignDraft draft, CampaignDraftChanged onChanged, std::optional<qint64> reviewCount,
                      QWidget* parent = nullptr);
    void setDraft(const CampaignDraft& draft) override;
    void setReviewCount(std::optional<qint64> count);

protected:
    void refresh() override;

private:
    std::optional<qint64> reviewCount_;
};

} // namespace merovin
