#pragma once

#include "app/models/campaign_item.h"
#include "app/screens/campaigns/campaign_failure.h"
#include "app/screens/campaigns/campaigns_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

class HeaderAddButton;
class MerovinIconButton;

// The page at /campaigns: the campaigns of the template selected on this desk, loaded again whenever the
// template or the credentials change (its holder supersedes the older load), with the wizard to create one and
// the detail sheet of each.
class CampaignsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit CampaignsScreen(CampaignsScreenServices services, QWidget* parent = nullptr);
    ~CampaignsScreen() override;

    const std::vector<CampaignItem>& campaigns() const;
    bool loading() const;

    void reload();
    void openWizard();
    void openCampaign(const QString& id);

private:
    void refresh() override;
    void follow();
    bool listable() const;
    QWidget* body();
    QWidget* table();
    void updateActions();

    QCoro::Task<> runWizard(QString templateId);
    QCoro::Task<> runDetail(CampaignItem item);

    CampaignsScreenServices services_;
    bool missingCredentials_ = false;
    bool openingWizard_ = false;
    QPointer<MerovinIconButton> refreshButton_;
    QPointer<HeaderAddButton> newButton_;
    QPointer<QWidget> actions_;
    TaskScope scope_{this};
};

} // namespace merovin
