#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/errors/error.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class HttpClient;
class LoopbackHttpServer;

// A failure of the Google desktop flow: a kebab-case code and an optional detail; the failure code is
// {"google_sign_in", <code>}.
class GoogleDesktopAuthException : public Error {
public:
    GoogleDesktopAuthException(QString code, std::optional<QString> detail = std::nullopt);
    const QString& code() const { return code_; }
    const std::optional<QString>& detail() const { return detail_; }

private:
    QString code_;
    std::optional<QString> detail_;
};

struct GoogleDesktopTokens {
    QString idToken; // never empty
};

// Google sign-in with an authorization code and PKCE (S256) through the default browser and a one-shot
// listener on 127.0.0.1 at a port the system chooses. One object serves one sign-in; every way out of
// authorize closes the listener and stops the 300 s wait. UI thread only.
class GoogleDesktopAuthService : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kWaitMs = 300'000;
    static constexpr qint64 kTokenRequestMs = 20'000;
    using Launcher = std::function<bool(const QUrl&)>;

    GoogleDesktopAuthService();
    ~GoogleDesktopAuthService() override;

    // Tokens, or none when the person declined, cancelled or let the wait run out; throws
    // GoogleDesktopAuthException.
    QCoro::Task<std::optional<GoogleDesktopTokens>> authorize(QString successText, std::function<void()> onHandoff);
    void cancel();
    void dispose();

    static bool isConfigured();
    // Whether a loopback listener can be opened now (and a client id is set).
    static QCoro::Task<bool> probeCapability();

    static QUrl buildAuthorizeUrl(const QString& challenge, const QString& redirectUri, const QString& state);
    static QString codeChallengeS256(const QString& verifier);
    static QString randomUrlSafe(int length);

    // Opens the URL in the default browser; replaceable (tests drive the browser themselves).
    static Launcher defaultLaunch;

private:
    HttpResponse handle(const HttpRequest& request);
    QCoro::Task<GoogleDesktopTokens> exchange(QString code, QString verifier, QString redirectUri);

    std::unique_ptr<HttpClient> http_;
    QString clientId_;
    std::unique_ptr<LoopbackHttpServer> server_;
    std::optional<Completion<std::optional<QUrl>>> wait_;
    TimerHandle timer_;
    QString state_;
    QString successText_;
    std::function<void()> onHandoff_;
    bool handled_ = false;
};

} // namespace merovin
