/*
 * Hands the login page's actions to the auth services, passing the shared clients to the flows
 * that need them. The instance flows return the service's task without awaiting it, so a failure
 * inside that task reaches whoever awaits it, and failureText can then turn it into words.
 * Cancelling and probing are static and take no clients, so they work without a SignInFlows
 * object.
 */
#include "app/providers/sign_in/sign_in_flows.h"

#include "app/services/auth/apple_desktop_auth_service.h"
#include "app/services/auth/auth_service.h"
#include "app/services/auth/google_desktop_auth_service.h"
#include "app/services/cloud/cloud_clients.h"

namespace merovin {

SignInFlows::SignInFlows(std::shared_ptr<CloudClients> clients) : clients_(std::move(clients))
{
}

// Also false without clients; the null test must come first because the service takes them by
// reference.
bool SignInFlows::hasSession() const
{
    return clients_ && AuthService::hasSession(*clients_);
}

QCoro::Task<> SignInFlows::sendPasswordReset(QString email) const
{
    return AuthService::sendPasswordReset(clients_, std::move(email));
}

QCoro::Task<> SignInFlows::signInWithPassword(QString email, QString password) const
{
    return AuthService::signInWithPassword(clients_, std::move(email), std::move(password));
}

// `nonce` and `slot` name a running LoginLinkListener, as its nonce() and portSlot() give them;
// either may be absent.
QCoro::Task<bool> SignInFlows::sendDesktopLoginLink(QString email, std::optional<QString> nonce,
                                                    std::optional<int> slot) const
{
    return AuthService::sendDesktopLoginLink(clients_, std::move(email), std::move(nonce), slot);
}

QCoro::Task<> SignInFlows::completeSignInWithEmailLink(QString email, QString link) const
{
    return AuthService::completeSignInWithEmailLink(clients_, std::move(email), std::move(link));
}

// The code comes before the email here, while the other email flows take the email first. Both are
// QStrings, so swapped arguments would still compile.
QCoro::Task<> SignInFlows::signInWithEmailCode(QString code, QString email) const
{
    return AuthService::signInWithEmailCode(clients_, std::move(code), std::move(email));
}

QCoro::Task<> SignInFlows::signInWithGoogle(QString closeText, std::function<void()> onReturn) const
{
    return AuthService::signInWithGoogle(clients_, std::move(closeText), std::move(onReturn));
}

QCoro::Task<> SignInFlows::signInWithApple(QString closeText, std::function<void()> onReturn) const
{
    return AuthService::signInWithApple(clients_, std::move(closeText), std::move(onReturn));
}

void SignInFlows::cancelGoogle()
{
    AuthService::cancelPendingGoogleSignIn();
}

void SignInFlows::cancelApple()
{
    AuthService::cancelPendingAppleSignIn();
}

QCoro::Task<> SignInFlows::signOut() const
{
    return AuthService::signOut(clients_);
}

QCoro::Task<bool> SignInFlows::probeGoogle()
{
    return GoogleDesktopAuthService::probeCapability();
}

QCoro::Task<bool> SignInFlows::probeApple()
{
    return AppleDesktopAuthService::probeCapability();
}

std::optional<QString> SignInFlows::failureText(const std::exception& failure, const AppLocalizations& texts)
{
    // The pointer form of dynamic_cast gives null for a foreign type instead of throwing, so any
    // failure that is not an AuthFailure falls through to no text.
    if (const auto* auth = dynamic_cast<const AuthFailure*>(&failure)) {
        return auth->localizedMessage(texts);
    }
    return std::nullopt;
}

} // namespace merovin
