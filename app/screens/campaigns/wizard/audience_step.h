#pragma once

#include "app/providers/one_shot_holder.h"
#include "app/screens/campaigns/wizard/campaign_step_view.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

namespace merovin {

// Counts the passes an audience reaches.
using AudienceCounter = std::function<QCoro::Task<qint64>(AudienceClauses clauses)>;

// Who receives the campaign: one row per custom rule (field, condition, value), adding and removing rules,
// and the audience summary with a live size: a new count starts only when the clause list changes, and
// supersedes the one under way.
class DesktopAudienceStep : public CampaignStepView {
    Q_OBJECT
public:
    DesktopAudienceStep(CampaignDraft draft, CampaignDraftChanged onChanged, AudienceCounter counter,
                        QWidget* parent = nullptr);
    void setDraft(const CampaignDraft& draft) override;

    // How many counts were started.
    int countsStarted() const { return countsStarted_; }
    bool countPending() const;

protected:
    void refresh() override;

private:
    void apply(const AudienceClauses& clauses);
    void recount();
    QWidget* ruleRow(int index);

    std::optional<std::string> counted_;
    // Counts the audience as it stands at each reload (none without a counter).
    OneShotHolderOf<qint64>* counts_ = nullptr;
    int countsStarted_ = 0;
};

} // namespace merovin
