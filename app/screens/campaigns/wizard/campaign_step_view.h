#pragma once

#include "app/models/campaign_draft.h"

#include <QWidget>
#include <functional>

namespace merovin {

// Hands the wizard a changed copy of its draft.
using CampaignDraftChanged = std::function<void(const CampaignDraft&)>;

// One step of the campaign wizard: shows the draft and reports every change through the callback; the
// wizard shows it each new draft in place.
class CampaignStepView : public QWidget {
    Q_OBJECT
public:
    CampaignStepView(CampaignDraft draft, CampaignDraftChanged onChanged, QWidget* parent = nullptr)
        : QWidget(parent), draft_(std::move(draft)), onChanged_(std::move(onChanged))
    {
    }
    // Shows `draft`, the wizard's latest.
    virtual void setDraft(const CampaignDraft& draft) = 0;

protected:
    void change(const CampaignDraft& next) const
    {
        if (onChanged_) {
            onChanged_(next);
        }
    }

    CampaignDraft draft_;
    CampaignDraftChanged onChanged_;
};

} // namespace merovin
