#include "app/screens/campaigns/campaign_failure.h"

#include "app/providers/campaigns_holder.h"

namespace merovin {

CampaignFailure CampaignFailure::from(const std::exception_ptr& error, const QString& fallback)
{
    CampaignFailure failure;
    failure.text = fallback;
    // Any other failure than a refusal shows the caller's words alone.
    failure.detail = campaignRefusalDetail(error);
    return failure;
}

MerovinNotice* CampaignFailure::toNotice(const QString& key) const
{
    auto* notice = new MerovinNotice(tone, detail.value_or(QString()), text);
    notice->setObjectName(key);
    return notice;
}

} // namespace merovin
