#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/campaign_item.h"
#include "app/screens/campaigns/campaign_failure.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace merovin {

class CampaignsHolder;

enum class CampaignPrimaryAction { activate, pause, resume };

// The primary action a status offers; none for an archived campaign.
std::optional<CampaignPrimaryAction> campaignPrimaryActionOf(const QString& status);
// The status an action sends.
QString campaignStatusSentBy(CampaignPrimaryAction action);

// One stored campaign: its message, when it sends, whom it reaches, its delivery and creation, with
// activating, pausing, resuming and archiving. Closes with whether the campaign changed. Its rows are kept by
// key, so a change keeps the keyboard focus and the scroll place.
class CampaignDetailDialog : public SheetBase {
    Q_OBJECT
public:
    // The campaign's writes go through `campaigns`.
    CampaignDetailDialog(CampaignsHolder* campaigns, CampaignItem item, bool mayEdit, bool mayDelete,
                         QWidget* parent = nullptr);

    const Json& data() const { return data_; }
    bool changed() const { return changed_; }
    bool busy() const { return busy_; }

    void runPrimary();
    void archive();
    void close();

private:
    void refresh() override;
    QCoro::Task<> changeStatus(CampaignPrimaryAction action);
    QCoro::Task<> confirmArchive();

    QPointer<CampaignsHolder> campaigns_;
    QString id_;
    Json data_;
    bool mayEdit_;
    bool mayDelete_;
    bool changed_ = false;
    bool busy_ = false;
    std::optional<CampaignFailure> failure_;
    TaskScope scope_{this};
};

// Opens the detail sheet (600 px, no closing by a tap outside); true when the campaign changed.
QCoro::Task<bool> showCampaignDetail(QWidget* context, CampaignsHolder* campaigns, CampaignItem item, bool mayEdit,
                                     bool mayDelete);

} // namespace merovin
