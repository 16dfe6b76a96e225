#pragma once

#include "app/models/enroll_config.h"

#include <QString>
#include <optional>

namespace merovin {

// The field key of the first sign-up link that is typed but no web address (privacy, terms, then programme
// link), or none: the stored form could not carry such a link.
std::optional<QString> invalidEnrollLinkField(const EnrollConfig& config);

} // namespace merovin
