#pragma once

#include <QString>
#include <optional>

namespace merovin {

class CloudClients;

// The user signed in to the run's identity client; none without clients, while signed out or before the
// app is initialized.
std::optional<QString> signedInUserId(const CloudClients* clients);

// The process-wide account id of the signed-in session (the acting account of a collaborator, else the
// effective account), published by the signed-in user's holder for services without a screen; none
// while signed out.
std::optional<QString> sessionAccountId();
void setSessionAccountId(const std::optional<QString>& accountId);

// The current account for one-off reads: none when nobody is signed in to `clients`, else the session's
// account id, else the signed-in user's id.
std::optional<QString> currentAccountId(const CloudClients* clients);

} // namespace merovin
