#pragma once

#include "app/services/auth/auth_failure.h"
#include "app/services/auth/onboarding_profile.h"
#include "platform/firebase/auth/auth_user.h"
#include "platform/http/http_message.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AppleDesktopAuthService;
class CloudClients;
class GoogleDesktopAuthService;

// Announces users whose profile was just provisioned or found filled (the user-data state reloads them).
class AuthEvents : public QObject {
    Q_OBJECT
public:
    static AuthEvents& instance();
signals:
    void profileProvisioned(const QString& uid);
};

// Every sign-in of this desk (password, password reset, mailed link and code, Google, Apple), sign-out and the
// profile step after each sign-in, through the clients it is given. Failures of a sign-in are AuthFailure;
// other errors pass through. The hooks are read at each use and may be replaced (tests). Static; UI thread
// only.
class AuthService {
public:
    using Clients = std::shared_ptr<CloudClients>;
    struct Hooks {
        // POST with headers and an optional body, 10 s.
        std::function<QCoro::Task<HttpResponse>(Clients, QUrl, HttpHeaders, std::optional<QByteArray>)> profilePost;
        std::function<QCoro::Task<std::optional<auth::AuthUser>>(Clients, QString, QString)> passwordSignIn;
        std::function<QCoro::Task<std::optional<auth::AuthUser>>(Clients, auth::OAuthCredential)> credentialSignIn;
        std::function<QCoro::Task<std::optional<auth::AuthUser>>(Clients, QString)> customTokenSignIn;
        // POST of a JSON text with only Content-Type, 15 s.
        std::function<QCoro::Task<HttpResponse>(Clients, QUrl, QByteArray)> codePost;
        std::function<QCoro::Task<>(Clients, auth::AuthUser)> profileAfterCode;
        std::function<QCoro::Task<std::optional<QString>>()> appCheckToken;
        std::function<bool()> emailLinkThroughServer;
        std::function<bool()> signInForgetsTemplate;
        // Forgets the default template stored on this desk.
        std::function<QCoro::Task<>()> clearDefaultTemplate;
        // Makes the service of one Apple sign-in.
        std::function<std::unique_ptr<AppleDesktopAuthService>()> appleDesktopService;
        // Apple sign-in always takes the browser flow on this desk.
        std::function<bool()> appleThroughBrowser;
    };
    static Hooks& hooks();
    // The hooks' fixed defaults.
    static Hooks defaultHooks();

    static bool hasSession(const CloudClients& clients);
    static QCoro::Task<> startFreshSignIn();

    static QCoro::Task<> sendPasswordReset(Clients clients, QString email);
    static QCoro::Task<> signInWithPassword(Clients clients, QString email, QString password);
    // Has the back end mail a link with a code; true when it will hand the link to this desk.
    static QCoro::Task<bool> sendDesktopLoginLink(Clients clients, QString email, std::optional<QString> nonce,
                                                  std::optional<int> portSlot);
    static QCoro::Task<> completeSignInWithEmailLink(Clients clients, QString email, QString link);
    static QCoro::Task<> signInWithEmailCode(Clients clients, QString code, QString email);
    static QCoro::Task<> signInWithGoogle(Clients clients, QString closeMessage, std::function<void()> onHandoff);
    static void cancelPendingGoogleSignIn();
    static QCoro::Task<> signInWithApple(Clients clients, QString closeMessage, std::function<void()> onHandoff);
    static void cancelPendingAppleSignIn();
    // Stores the onboarding answers on the signed-in user's users document (after the profile step, at most
    // 20 s), renames the user, forgets the default template and asks the back end for the default company
    // and the wallet issuer (those two only logged on failure). AuthFailure when nobody is signed in, the
    // update takes over 15 s or the store refuses it; errors of onSaved pass through.
    static QCoro::Task<> completeOnboarding(Clients clients, OnboardingAnswers answers,
                                            std::function<void(firestore::Map)> onSaved = {});
    // Forgets the stored default template (failures ignored), then signs out.
    static QCoro::Task<> signOut(Clients clients);
    // Removes the account keys an older version left in the document cache.
    static void dropCachedAccountSecrets(const CloudClients& clients);

    // Provisions or confirms the user's profile at the back end; never fails.
    static QCoro::Task<bool> ensureOAuthProfile(Clients clients, auth::AuthUser user, bool viaPassword = false);
    static bool profileResponseFilled(const QByteArray& body);

    // The user whose last sign-in proved the mailbox (a mailed link or code), while signed in.
    static bool mailboxProven(const QString& uid);

    static constexpr const char* kEmailForSignInKey = "emailForSignIn";

private:
    static QCoro::Task<bool> ensureProfileFromClient(Clients clients, auth::AuthUser user);
    static QCoro::Task<> signInWithCustomTokenChecked(Clients clients, QString token,
                                                      const QLoggingCategory& (*logArea)(), QString noUserCode);
    static void announceProvisioned(const QString& uid);
};

} // namespace merovin
