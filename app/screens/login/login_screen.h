#pragma once

#include "app/screens/login/login_banner.h"
#include "app/screens/login/login_rules.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class LoginDragArea;
class LoginLinkListener;
class LoginTextField;
class SignInFlows;

// The screen's outside facilities; defaults: the Google and Apple capability probes and the default browser.
struct LoginScreenHooks {
    std::function<QCoro::Task<bool>()> probeGoogle;
    std::function<QCoro::Task<bool>()> probeApple;
    std::function<bool(const QUrl&)> openUrl;
};

// The page at /login: a mailed link with a 6-digit code (the default), e-mail and password, Google and Apple,
// and the password-reset mail. It never navigates by itself: after a sign-in it emits signedIn() (the router
// runs its redirect again) and shows the fatal view when it is still shown 15 s later. Timers run on the
// injectable clock. UI thread only.
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    explicit LoginScreen(std::shared_ptr<SignInFlows> signIn, LoginScreenHooks hooks = {}, QWidget* parent = nullptr);
    ~LoginScreen() override;

    LoginMode mode() const { return mode_; }
    LoginPhase phase() const { return phase_; }
    const std::optional<LoginBanner>& banner() const { return banner_; }
    int resendSeconds() const { return resendSeconds_; }
    bool googleAvailable() const { return googleAvailable_; }
    bool appleAvailable() const { return appleAvailable_; }
    bool linkListenerActive() const { return linkListenerActive_; }
    const QString& sentToEmail() const { return sentToEmail_; }

    void setMode(LoginMode mode);
    void submit();

signals:
    // A sign-in reported success: the router should run its redirect again.
    void signedIn();
    // "Retry" of the fatal view: the router should go to "/".
    void homeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildFormPanel(const AppLocalizations& texts, bool wide, QWidget* parent);
    void buildFormChildren(QVBoxLayout* column, const AppLocalizations& texts, bool wide);
    QWidget* buildHead(const AppLocalizations& texts, bool wide, QWidget* parent);
    void buildLinkForm(QVBoxLayout* column, const AppLocalizations& texts);
    void buildPasswordForm(QVBoxLayout* column, const AppLocalizations& texts);
    void buildResetForm(QVBoxLayout* column, const AppLocalizations& texts);
    void buildCheckYourEmail(QVBoxLayout* column, const AppLocalizations& texts);
    void buildProviders(QVBoxLayout* column, const AppLocalizations& texts);
    QWidget* buildCompleting(const AppLocalizations& texts);
    QWidget* buildFatal(const AppLocalizations& texts);
    QWidget* buildTerms(const AppLocalizations& texts, QWidget* parent);
    void placeField(QVBoxLayout* column, LoginTextField* field);

    bool busy() const { return loginBusy(phase_); }
    bool validateForm();
    void onCodeEdited(const QString& text);
    void togglePasswordObscured();
    void back();
    void setBanner(std::optional<LoginBanner> banner);
    void setPhase(LoginPhase phase);
    void startResendCooldown();
    void refreshGate();
    void armWatchdog();
    void raiseWindowSoon();
    void openUrl(const QString& path);
    void disposeLinkListener();

    QCoro::Task<> preflightProviders();
    QCoro::Task<> submitReset();
    QCoro::Task<> submitPassword();
    QCoro::Task<> submitLink();
    QCoro::Task<> completeWithLink(QString link, QString email);
    QCoro::Task<> submitCode();
    QCoro::Task<> onGoogle();
    QCoro::Task<> onApple();
    // A sign-in finished in the browser (Google, Apple): the banner with its cancel action, the window raised
    // on return, the failure text or the watchdog armed for the session.
    struct BrowserSignIn {
        std::function<QCoro::Task<>(QString closeText, std::function<void()> onReturn)> run;
        std::function<void()> cancel;
        std::function<QString(const AppLocalizations&)> fallbackText;
        QString logLabel;
        bool logDetail = false; // whether the unexpected error's text may be logged
    };
    QCoro::Task<> runBrowserSignIn(BrowserSignIn flow);
    QCoro::Task<> signOutAndStartOver();
    QCoro::Task<> raiseWindow();
    // The fields, made when a form first shows them: the email field in the first form's column, where it is
    // styled once.
    LoginTextField* emailField(QWidget* parent);
    // A hidden field whose Return submits and whose edits are checked with `check` once the form was submitted.
    using FieldCheck = std::optional<QString> (*)(const AppLocalizations&, const QString&);
    LoginTextField* makeCheckedField(const QString& name, QWidget* parent, FieldCheck check);
    LoginTextField* passwordField();
    LoginTextField* codeField();

    std::shared_ptr<SignInFlows> signIn_;
    LoginScreenHooks hooks_;
    LoginMode mode_ = LoginMode::link;
    LoginPhase phase_ = LoginPhase::idle;
    std::optional<LoginBanner> banner_;
    bool autovalidate_ = false;
    bool passwordObscured_ = true;
    bool googleAvailable_ = false;
    bool appleAvailable_ = false;
    bool linkListenerActive_ = false;
    std::optional<QString> codeError_;
    QString lastCode_;
    int resendSeconds_ = 0;
    QString sentToEmail_;
    LoginTextField* email_ = nullptr;
    LoginTextField* password_ = nullptr;
    LoginTextField* code_ = nullptr;
    TimerHandle resendTimer_;
    TimerHandle watchdog_;
    std::unique_ptr<LoginLinkListener> linkListener_;
    bool wide_ = false;
    bool rebuilding_ = false;
    QPointer<QWidget> body_;
    QPointer<LoginDragArea> dragArea_;
    QPointer<QWidget> focusAfterRebuild_;
    TaskScope scope_{this};
};

} // namespace merovin
