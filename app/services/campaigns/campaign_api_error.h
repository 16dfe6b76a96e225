#pragma once

#include "platform/errors/error.h"

#include <QString>
#include <optional>

namespace merovin {

// A refused or malformed answer of the campaign resource: the HTTP status, the server's `error` text
// (untrimmed; none when blank) and its `reason` code.
class CampaignApiException : public Error {
public:
    CampaignApiException(int status, std::optional<QString> message, std::optional<QString> reason = std::nullopt);

    int status() const { return status_; }
    const std::optional<QString>& message() const { return message_; }
    const std::optional<QString>& reason() const { return reason_; }

    // "CampaignApiException(<status>, reason: <reason>, message: <message>)", an absent part as null.
    QString text() const;

private:
    int status_;
    std::optional<QString> message_;
    std::optional<QString> reason_;
};

} // namespace merovin
