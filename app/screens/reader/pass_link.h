#pragma once

#include "app/models/template_record.h"

#include <QString>
#include <optional>

namespace merovin {

// The build's default host of pass links (MEROVIN_DEFAULT_PASS_HOST), else the back end's host and port.
QString defaultPassHost();

// The host of a pass link: the selected template's verified custom domain, else the account's verified
// domain when not blank, else `defaultHost`.
QString passLinkHost(const std::optional<TemplateRecord>& selectedTemplate, const std::optional<QString>& accountDomain,
                     const QString& defaultHost);

// "https://" + host + "/" + pass id.
QString passLinkUrl(const QString& host, const QString& passId);

} // namespace merovin
