#include "platform/firebase/auth/auth_error.h"

#include <map>

namespace merovin::auth {

AuthError::AuthError(std::string code, std::string message)
    : Error({"firebase_auth", code}, "[firebase_auth/" + code + "] " + message), code_(std::move(code)),
      message_(std::move(message))
{
}

AuthError AuthError::network(const std::string& detail)
{
    return AuthError("network-request-failed",
                     "A network error (such as timeout, interrupted connection or unreachable host) has occurred." +
                         (detail.empty() ? std::string() : " " + detail));
}

std::string authCodeFromServerMessage(const std::string& serverMessage)
{
    static const std::map<std::string, std::string> codes = {
        {"EMAIL_EXISTS", "email-already-in-use"},
        {"EMAIL_NOT_FOUND", "user-not-found"},
        {"INVALID_PASSWORD", "wrong-password"},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
        {"INVALID_EMAIL", "invalid-email"},
        {"MISSING_EMAIL", "missing-email"},
        {"MISSING_PASSWORD", "missing-password"},
        {"WEAK_PASSWORD", "weak-password"},
        {"USER_DISABLED", "user-disabled"},
        {"USER_NOT_FOUND", "user-not-found"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests"},
        {"INVALID_ID_TOKEN", "invalid-user-token"},
        {"TOKEN_EXPIRED", "user-token-expired"},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "requires-recent-login"},
        {"INVALID_REFRESH_TOKEN", "invalid-user-token"},
        {"MISSING_REFRESH_TOKEN", "internal-error"},
        {"INVALID_GRANT_TYPE", "internal-error"},
        {"INVALID_CUSTOM_TOKEN", "invalid-custom-token"},
        {"CREDENTIAL_MISMATCH", "custom-token-mismatch"},
        {"INVALID_IDP_RESPONSE", "invalid-credential"},
        {"MISSING_OR_INVALID_NONCE", "missing-or-invalid-nonce"},
        {"INVALID_OOB_CODE", "invalid-action-code"},
        {"EXPIRED_OOB_CODE", "expired-action-code"},
        {"API_KEY_INVALID", "invalid-api-key"},
        {"OPERATION_NOT_ALLOWED", "operation-not-allowed"},
        {"FEDERATED_USER_ID_ALREADY_LINKED", "credential-already-in-use"},
        {"NEED_CONFIRMATION", "account-exists-with-different-credential"},
        {"INVALID_REQUEST", "internal-error"},
    };
    // "WEAK_PASSWORD : Password should be at least 6 characters" carries details after " : ".
    std::string key = serverMessage.substr(0, serverMessage.find(" : "));
    while (!key.empty() && key.back() == ' ') {
        key.pop_back();
    }
    const auto it = codes.find(key);
    if (it != codes.end()) {
        return it->second;
    }
    if (serverMessage.find("API key not valid") != std::string::npos ||
        serverMessage.find("missing a valid API key") != std::string::npos) {
        return "invalid-api-key";
    }
    return "internal-error";
}

} // namespace merovin::auth
