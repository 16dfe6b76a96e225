#pragma once

#include "app/screens/campaigns/wizard/campaign_step_view.h"

namespace merovin {

class MerovinTextController;
class MerovinTextField;

// A body edit longer than the limit (UTF-16 code units) keeps the previous text.
QString campaignBodyLimit(const QString& oldText, const QString& newText);

// The message: title (at most 50 user-perceived characters), body (at most 500 UTF-16 code units, also
// when pasted) and an optional deep link, with a live preview.
class DesktopContentStep : public CampaignStepView {
    Q_OBJECT
public:
    DesktopContentStep(CampaignDraft draft, CampaignDraftChanged onChanged, QWidget* parent = nullptr);
    void setDraft(const CampaignDraft& draft) override;

protected:
    void refresh() override;

private:
    MerovinTextController* title_;
    MerovinTextController* body_;
    MerovinTextController* deepLink_;
};

} // namespace merovin
