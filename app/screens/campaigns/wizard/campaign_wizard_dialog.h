#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/providers/one_shot_holder.h"
#include "app/screens/campaigns/campaign_failure.h"
#include "app/screens/campaigns/wizard/audience_step.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace merovin {

class MerovinFormSheet;

class CampaignStepView;
class CampaignsHolder;
class MerovinButton;
class MerovinProgressBar;
class MerovinText;

// What the wizard is given: the holder whose create it runs, the audience counter (none: no sizes) and the template's facts.
struct CampaignWizardInputs {
    QPointer<CampaignsHolder> campaigns;
    AudienceCounter counter;
    QString templateId;
    std::optional<int> stampCount;
    std::optional<QString> templateType;
};

// The sheet that creates a campaign in three or four steps from one draft: the steps follow the trigger,
// Continue follows the step's rule at every change, and the last step sends the create request (with one
// idempotency key per wizard, so a retry makes no second campaign). A failed create keeps everything and
// shows its notice on the review step.
class CampaignWizardDialog : public SheetBase {
    Q_OBJECT
public:
    explicit CampaignWizardDialog(CampaignWizardInputs inputs, QWidget* parent = nullptr);

    const CampaignDraft& draft() const { return draft_; }
    int stepIndex() const { return index_; }
    std::vector<CampaignWizardStep> steps() const { return campaignWizardSteps(draft_); }
    bool busy() const { return busy_; }
    const std::optional<CampaignFailure>& failure() const { return failure_; }
    // The audience size the review step shows; none while it is counted or when the count failed.
    std::optional<qint64> reviewCount() const;

    void setDraft(const CampaignDraft& draft);
    void goBack();
    void goOn();

private:
    void refresh() override;
    CampaignWizardStep currentStep() const;
    void showStep();
    void updateFrame();
    QScrollArea* bodyScroll() const;
    void fitToStep();
    void resolveReviewCount();
    void reviewCountChanged();
    QCoro::Task<> create();

    CampaignWizardInputs inputs_;
    CampaignDraft draft_;
    int index_ = 0;
    bool busy_ = false;
    std::optional<CampaignFailure> failure_;
    QString idempotencyKey_;
    QPointer<CampaignStepView> step_;
    MerovinText* counter_ = nullptr;
    MerovinProgressBar* progress_ = nullptr;
    MerovinButton* secondary_ = nullptr;
    MerovinButton* primary_ = nullptr;
    QWidget* body_ = nullptr;
    // Counts the draft's audience as it stands at each reload (none without a counter).
    OneShotHolderOf<qint64>* reviewCounter_ = nullptr;
    TaskScope scope_{this};
};

// Opens the wizard (720 px, no closing by a tap outside); true exactly when it created a campaign.
QCoro::Task<bool> showCampaignWizard(QWidget* context, CampaignsHolder* campaigns, AudienceCounter counter,
                                     QString templateId, std::optional<int> stampCount,
                                     std::optional<QString> templateType);

} // namespace merovin
