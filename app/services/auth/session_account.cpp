#include "app/services/auth/session_account.h"

#include "app/services/cloud/firebase_app.h"
#include "app/utils/signed_in_user.h"

namespace merovin {

namespace {

std::optional<QString>& storedAccountId()
{
    static std::optional<QString> value;
    return value;
}

} // namespace

std::optional<QString> signedInUserId()
{
    FirebaseApp& app = FirebaseApp::instance();
    return signedInUserId(app.isInitialized() ? &app.auth() : nullptr);
}

std::optional<QString> sessionAccountId()
{
    return storedAccountId();
}

void setSessionAccountId(const std::optional<QString>& accountId)
{
    storedAccountId() = accountId;
}

std::optional<QString> currentAccountId()
{
    const auto user = signedInUserId();
    if (!user) {
        return std::nullopt;
    }
    const auto session = sessionAccountId();
    return session && !session->isEmpty() ? session : user;
}

} // namespace merovin
