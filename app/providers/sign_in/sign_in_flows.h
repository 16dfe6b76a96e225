#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AppLocalizations;
class CloudClients;

// The sign-in flows of the login page against one set of clients. Each fails with the flow's failure,
// whose text failureText gives.
class SignInFlows {
public:
    explicit SignInFlows(std::shared_ptr<CloudClients> clients);

    bool hasSession() const;

    QCoro::Task<> sendPasswordReset(QString email) const;
    QCoro::Task<> signInWithPassword(QString email, QString password) const;
    // True when the mail asks the browser to hand the link off to the listener of `nonce` and `slot`.
    QCoro::Task<bool> sendDesktopLoginLink(QString email, std::optional<QString> nonce, std::optional<int> slot) const;
    QCoro::Task<> completeSignInWithEmailLink(QString email, QString link) const;
    QCoro::Task<> signInWithEmailCode(QString code, QString email) const;
    QCoro::Task<> signInWithGoogle(QString closeText, std::function<void()> onReturn) const;
    QCoro::Task<> signInWithApple(QString closeText, std::function<void()> onReturn) const;
    static void cancelGoogle();
    static void cancelApple();
    QCoro::Task<> signOut() const;

    // Whether this computer can sign in with Google / Apple in the browser.
    static QCoro::Task<bool> probeGoogle();
    static QCoro::Task<bool> probeApple();

    // The person's text of a sign-in flow's own failure; none for any other failure.
    static std::optional<QString> failureText(const std::exception& failure, const AppLocalizations& texts);

private:
    std::shared_ptr<CloudClients> clients_;
};

} // namespace merovin
