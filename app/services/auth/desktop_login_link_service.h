#pragma once

#include "platform/async/clock.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class LoopbackHttpServer;
struct LoopbackServerOptions;

// The loopback listener that lets the browser hand a mailed sign-in link to this desk: bound to 127.0.0.1
// on the first free of 53682..53684, it accepts one GET /signin?n=<nonce>&link=<link>[&r=img], answers the
// browser and passes the link on; it closes after that hand-off, after 900 s, or on dispose. Requests it does
// not accept get a page with 404 (403 for a wrong nonce, 400 for an unusable link). UI thread only.
class DesktopLoginLinkService : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kLifetimeMs = 900'000;
    static const QList<quint16>& ports();

    explicit DesktopLoginLinkService(QObject* parent = nullptr);
    ~DesktopLoginLinkService() override;

    // Starts listening; false when every port is busy.
    QCoro::Task<bool> start(QString closeMessage);
    void dispose();

    bool isListening() const;
    // 0, 1 or 2 while listening.
    std::optional<int> portSlot() const { return portSlot_; }
    // 32 lower-case hex digits, made by start.
    const QString& nonce() const { return nonce_; }
    // Receives the handed-off link; set by the owner after start.
    std::function<QCoro::Task<>(QString link)> onLink;

    // An http(s) URL whose mode is "signIn" and whose oobCode is not empty.
    static bool isUsableEmailLink(const QString& text);
    // The small dark page the browser shows, with the message HTML-escaped.
    static QString closeWindowPage(const QString& message);
    // That page as an answer (HTML, UTF-8).
    static HttpResponse pageResponse(int status, const QString& message);
    // The settings of the sign-in listeners: small requests, loopback Host names only, refusals as that page.
    static LoopbackServerOptions listenerOptions();

private:
    HttpResponse handle(const HttpRequest& request);

    std::unique_ptr<LoopbackHttpServer> server_;
    std::optional<int> portSlot_;
    QString nonce_;
    QString closeMessage_ = QStringLiteral("You can close this window.");
    TimerHandle lifeTimer_;
};

// Texts from the system's secure random source.
QString secureRandomHex(int bytes);
QString secureRandomFrom(const QString& alphabet, int length);

} // namespace merovin
