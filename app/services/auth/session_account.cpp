/*
 * Keeps one process-wide account id and combines it with the signed-in user to tell which account
 * is current.
 */
#include "app/services/auth/session_account.h"

#include "app/services/cloud/cloud_clients.h"
#include "app/utils/signed_in_user.h"

namespace merovin {

namespace {

std::optional<QString>& storedAccountId()
{
    // Nothing locks this value, so its readers and writers must share a thread.
    static std::optional<QString> value;
    return value;
}

} // namespace

std::optional<QString> sessionAccountId()
{
    return storedAccountId();
}

void setSessionAccountId(const std::optional<QString>& accountId)
{
    storedAccountId() = accountId;
}

std::optional<QString> signedInUserId(const CloudClients* clients)
{
    const auth::FirebaseAuth* auth = clients != nullptr && clients->isInitialized() ? &clients->auth() : nullptr;
    return signedInUserId(auth);
}

std::optional<QString> currentAccountId(const CloudClients* clients)
{
    const auto user = signedInUserId(clients);
    if (!user) {
        return std::nullopt;
    }
    const auto session = sessionAccountId();
    // With user "u1", a stored "a7" wins; an unset or empty id gives "u1".
    return session && !session->isEmpty() ? session : user;
}

} // namespace merovin
