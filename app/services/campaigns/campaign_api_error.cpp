/*
 * Formats a status, message and reason into one line that serves both as the base Error's message
 * and as text(), so the two agree.
 */
#include "app/services/campaigns/campaign_api_error.h"

namespace merovin {

namespace {

QString describe(int status, const std::optional<QString>& message, const std::optional<QString>& reason)
{
    return QStringLiteral("CampaignApiException(%1, reason: %2, message: %3)")
        .arg(status)
        .arg(reason.value_or(QStringLiteral("null")), message.value_or(QStringLiteral("null")));
}

} // namespace

// The base is initialised before the members, so describe reads the message and the reason before
// they are moved from.
CampaignApiException::CampaignApiException(int status, std::optional<QString> message, std::optional<QString> reason)
    : Error({"campaign_api", "http-" + std::to_string(status)}, describe(status, message, reason).toStdString()),
      status_(status), message_(std::move(message)), reason_(std::move(reason))
{
}

QString CampaignApiException::text() const
{
    return describe(status_, message_, reason_);
}

} // namespace merovin
