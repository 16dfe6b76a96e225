#include "app/screens/campaigns/campaign_failure.h"

#include "app/services/campaigns/campaign_api_error.h"

namespace merovin {

CampaignFailure CampaignFailure::from(const std::exception_ptr& error, const QString& fallback)
{
    CampaignFailure failure;
    failure.text = fallback;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const CampaignApiException& refused) {
        failure.detail = refused.message().value_or(QStringLiteral("HTTP %1").arg(refused.status()));
    } catch (...) {
        // Any other failure shows the caller's words alone.
    }
    return failure;
}

MerovinNotice* CampaignFailure::toNotice(const QString& key) const
{
    auto* notice = new MerovinNotice(tone, detail.value_or(QString()), text);
    notice->setObjectName(key);
    return notice;
}

} // namespace merovin
