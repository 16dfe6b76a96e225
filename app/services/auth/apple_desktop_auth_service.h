#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/errors/error.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class LoopbackHttpServer;

// A failure of the Apple desktop flow: a kebab-case code and an optional detail; the failure code is
// {"apple_sign_in", <code>}.
class AppleDesktopAuthException : public Error {
public:
    AppleDesktopAuthException(QString code, std::optional<QString> detail = std::nullopt);
    const QString& code() const { return code_; }
    const std::optional<QString>& detail() const { return detail_; }

private:
    QString code_;
    std::optional<QString> detail_;
};

struct AppleDesktopResult {
    QString idToken;
    QString rawNonce;
    std::optional<QString> name;
};

// Sign in with Apple through the default browser: Apple's answer reaches this desk as a form post that the
// web app's relay sends on to a one-shot listener on 127.0.0.1 (first free of 53682..53684). One object
// serves one sign-in; every way out of authorize closes the listener and stops the wait. UI thread only.
class AppleDesktopAuthService : public QObject {
    Q_OBJECT

public:
    using Launcher = std::function<bool(const QUrl&)>;
    static constexpr qint64 kDefaultTimeoutMs = 600'000;
    static constexpr qsizetype kMaxDeclaredBytes = 65'536;
    static constexpr qsizetype kMaxBodyBytes = 16'384;

    struct Options {
        Launcher launcher; // none: defaultLaunch
        QList<quint16> ports{53682, 53683, 53684};
        qint64 timeoutMs = kDefaultTimeoutMs;
    };

    AppleDesktopAuthService();
    explicit AppleDesktopAuthService(Options options);
    ~AppleDesktopAuthService() override;

    // The result, or none after a cancel, Apple's user_cancelled_authorize or the time-out; throws
    // AppleDesktopAuthException.
    QCoro::Task<std::optional<AppleDesktopResult>> authorize(QString closeMessage, std::function<void()> onHandoff);
    void cancel();
    void dispose();

    // Whether one of the three ports can be bound now.
    static QCoro::Task<bool> probeCapability();

    static QString hashNonce(const QString& rawNonce);
    static QString randomNonce();
    static QString buildState(int portIndex);
    static QUrl buildAuthorizeUrl(const QString& hashedNonce, const QString& state);
    static std::optional<QString> nameFromUserJson(const QString& user);
    static QString loggableAppleError(const QString& error);
    static bool constantTimeEquals(const QString& a, const QString& b);

    // Opens the URL in the default browser; replaceable (tests play the browser).
    static Launcher defaultLaunch;

private:
    HttpResponse handle(const HttpRequest& request);
    std::optional<QMap<QString, QString>> acceptable(const HttpRequest& request) const;

    Options options_;
    std::unique_ptr<LoopbackHttpServer> server_;
    std::optional<Completion<std::optional<QMap<QString, QString>>>> pending_;
    TimerHandle timer_;
    QString state_;
    QString closeMessage_;
    std::function<void()> onHandoff_;
    bool handedOff_ = false;
    bool cancelled_ = false;
};

} // namespace merovin
