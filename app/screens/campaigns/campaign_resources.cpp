/*
 * Registers the campaign and account resources on the first call only.
 */
#include "app/screens/campaigns/campaign_resources.h"

#include "app/widgets/account/account_avatar.h"

#include <QtGlobal>

// Stands outside the namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void initCampaignResources()
{
    Q_INIT_RESOURCE(campaign_icons);
}

namespace merovin {

void ensureCampaignResources()
{
    static const bool done = [] {
        initCampaignResources();
        ensureAccountResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
