#pragma once

#include "app/design/widgets/merovin_display.h"

#include <QString>
#include <exception>
#include <optional>

namespace merovin {

// The content of a campaign error notice: the caller's words for what failed and, for a refused request,
// the server's text (or "HTTP " and the status).
struct CampaignFailure {
    MerovinNoticeTone tone = MerovinNoticeTone::error;
    QString text;
    std::optional<QString> detail;

    static CampaignFailure from(const std::exception_ptr& error, const QString& fallback);
    // The notice, named `key`.
    MerovinNotice* toNotice(const QString& key) const;

    bool operator==(const CampaignFailure&) const = default;
};

} // namespace merovin
