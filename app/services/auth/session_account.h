#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The signed-in user's id from the default app's identity client; none when signed out or before the
// client exists.
std::optional<QString> signedInUserId();

// The process-wide account id of the signed-in session (the acting account of a collaborator, else the
// effective account), published by the signed-in user's holder for services without a screen; none
// while signed out.
std::optional<QString> sessionAccountId();
void setSessionAccountId(const std::optional<QString>& accountId);

// The current account for one-off reads: none when nobody is signed in, else the session's account id,
// else the signed-in user's id.
std::optional<QString> currentAccountId();

} // namespace merovin
