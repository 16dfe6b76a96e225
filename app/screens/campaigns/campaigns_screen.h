#pragma once

#include "app/screens/campaigns/campaign_failure.h"
#include "app/screens/campaigns/campaigns_screen_services.h"
#include "app/screens/screen_base.h"
#include "app/services/campaigns/campaign_api.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

class HeaderAddButton;
class MerovinIconButton;

// The page at /campaigns: the campaigns of the template selected on this desk, loaded again whenever the
// template or the credentials change (only the newest answer applies), with the wizard to create one and
// the detail sheet of each.
class CampaignsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit CampaignsScreen(CampaignsScreenServices services, QWidget* parent = nullptr);
    ~CampaignsScreen() override;

    const std::vector<CampaignItem>& campaigns() const { return campaigns_; }
    bool loading() const { return loading_; }

    void reload();
    void openWizard();
    void openCampaign(const QString& id);

private:
    void refresh() override;
    void follow();
    void fetch();
    QWidget* body();
    QWidget* table();
    void updateActions();

    QCoro::Task<> loadList(int generation, CampaignApi api, QString templateId);
    QCoro::Task<> runWizard(CampaignApi api, QString templateId);
    QCoro::Task<> runDetail(CampaignApi api, CampaignItem item);

    CampaignsScreenServices services_;
    std::optional<QString> templateId_;
    std::optional<std::pair<bool, QString>> credentialKey_;
    bool credentialsRead_ = false;
    std::optional<CampaignApi> api_;
    std::vector<CampaignItem> campaigns_;
    bool loading_ = false;
    std::optional<CampaignFailure> failure_;
    int generation_ = 0;
    bool missingCredentials_ = false;
    bool openingWizard_ = false;
    QPointer<MerovinIconButton> refreshButton_;
    QPointer<HeaderAddButton> newButton_;
    QPointer<QWidget> actions_;
    TaskScope scope_{this};
};

} // namespace merovin
