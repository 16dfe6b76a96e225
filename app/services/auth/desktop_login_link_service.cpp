/*
 * Runs a one-shot HTTP listener on the local machine that receives a mailed sign-in link from the
 * browser. start() closes any earlier listener, makes a fresh nonce and binds a port; from then on
 * handle() judges each request by path, nonce and link, in that order. The first request to pass
 * is answered, and a queued step then closes the listener and runs the onLink handler. A refused
 * request leaves the listener open, so the browser can try again until the lifetime timer fires.
 * The two random-text helpers also serve code outside the class.
 */
#include "app/services/auth/desktop_login_link_service.h"

#include "app/log/log_categories.h"
#include "platform/http/loopback_server.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace merovin {

namespace {

const QByteArray kPixelGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

} // namespace

QString secureRandomHex(int bytes)
{
    // Each byte becomes two hex digits, so 16 bytes give 32 characters. The buffer starts
    // uninitialized because the loop overwrites every byte with a value from 0 to 255.
    QByteArray data(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i) {
        data[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    return QString::fromLatin1(data.toHex());
}

// Draws each character independently, so repeats are possible. The alphabet must not be empty,
// because at() needs a valid index.
QString secureRandomFrom(const QString& alphabet, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        text.append(alphabet.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))));
    }
    return text;
}

const QList<quint16>& DesktopLoginLinkService::ports()
{
    // The position in this list is what start() stores as the port slot, so reordering the entries
    // changes what a slot number means.
    static const QList<quint16> list = {53682, 53683, 53684};
    return list;
}

DesktopLoginLinkService::DesktopLoginLinkService(QObject* parent) : QObject(parent)
{
}

DesktopLoginLinkService::~DesktopLoginLinkService()
{
    dispose();
}

QString DesktopLoginLinkService::closeWindowPage(const QString& message)
{
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Merovin</title></head>"
                          "<body style=\"margin:0;display:flex;align-items:center;justify-content:center;"
                          "height:100vh;background:#141A21;color:#fff;font-family:-apple-system,"
                          "BlinkMacSystemFont,Segoe UI,Roboto,sans-serif;\"><p style=\"font-size:16px;\">") +
           message.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

HttpResponse DesktopLoginLinkService::pageResponse(int status, const QString& message)
{
    HttpResponse response = HttpResponse::text(status, closeWindowPage(message).toUtf8(), "text/html; charset=utf-8");
    // A stored copy would let the browser show an old answer without asking the listener again.
    response.headers.set("Cache-Control", "no-store");
    return response;
}

bool DesktopLoginLinkService::isUsableEmailLink(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return false;
    }
    const QUrlQuery query(url);
    // Both values are compared after percent-decoding. A query of mode=signIn&oobCode=abc passes,
    // while mode=signIn&oobCode= does not.
    return query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded) == QLatin1String("signIn") &&
           !query.queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded).isEmpty();
}

LoopbackServerOptions DesktopLoginLinkService::listenerOptions()
{
    LoopbackServerOptions options;
    options.maxRequestBytes = 64 * 1024;
    options.acceptedHostNames = {"127.0.0.1", "localhost"};
    options.hostRejectionStatus = 404;
    options.rejectionResponse = [](int status) { return pageResponse(status, QStringLiteral("Not found")); };
    return options;
}

bool DesktopLoginLinkService::isListening() const
{
    return server_ && server_->isListening();
}

QCoro::Task<bool> DesktopLoginLinkService::start(QString closeMessage)
{
    dispose();
    closeMessage_ = std::move(closeMessage);
    nonce_ = secureRandomHex(16);
    const LoopbackServerOptions options = listenerOptions();
    for (int slot = 0; slot < ports().size(); ++slot) {
        auto server = std::make_unique<LoopbackHttpServer>(
            [this](HttpRequest request) -> QCoro::Task<HttpResponse> { co_return handle(request); }, options);
        // The server becomes a member only once it listens, so server_ and portSlot_ are set
        // together. With 53682 busy and 53683 free, the slot is 1; a server that failed to bind is
        // destroyed at the end of its loop pass.
        if (server->listen(ports()[slot])) {
            server_ = std::move(server);
            portSlot_ = slot;
            lifeTimer_ = Clock::instance().singleShot(kLifetimeMs, [this] { dispose(); });
            co_return true;
        }
        qCDebug(lcAuth).noquote() << "DesktopLoginLinkService: port" << ports()[slot]
                                  << "busy:" << server->errorString();
    }
    co_return false;
}

HttpResponse DesktopLoginLinkService::handle(const HttpRequest& request)
{
    if (request.method != "GET" || request.rawPath != "/signin") {
        return pageResponse(404, QStringLiteral("Not found"));
    }
    const QString given = request.queryValue(QStringLiteral("n")).value_or(QString());
    // A request without n yields an empty string, which would equal a nonce not yet made; the
    // emptiness check refuses that case.
    if (nonce_.isEmpty() || given != nonce_) {
        return pageResponse(403, QStringLiteral("Invalid request"));
    }
    const QString link = request.queryValue(QStringLiteral("link")).value_or(QString());
    if (!isUsableEmailLink(link)) {
        return pageResponse(400, QStringLiteral("Invalid sign-in link"));
    }
    HttpResponse answer;
    if (request.queryValue(QStringLiteral("r")) == QStringLiteral("img")) {
        answer = HttpResponse::text(200, kPixelGif, "image/gif");
        answer.headers.set("Cache-Control", "no-store");
    } else {
        answer = pageResponse(200, closeMessage_);
    }
    // One listener delivers one link: close after this answer has gone out, then hand the link on.
    auto callback = onLink;
    lifeTimer_.cancel();
    // The service is the timer's context, so nothing runs if it is destroyed first. dispose()
    // comes before the handler, so a handler that calls start() again keeps its new listener.
    QTimer::singleShot(0, this, [this, callback, link] {
        dispose();
        if (callback) {
            // The lambda captures nothing and takes its arguments by value: nobody awaits the
            // task, so the handler and the link must live in the coroutine's own frame.
            auto run = [](std::function<QCoro::Task<>(QString)> deliver, QString received) -> QCoro::Task<> {
                try {
                    co_await deliver(received);
                } catch (const std::exception& error) {
                    qWarning("DesktopLoginLinkService: link handler failed: %s", error.what());
                }
            };
            run(callback, link);
        }
    });
    return answer;
}

// May be called repeatedly. The nonce, the closing message and onLink stay as they are; start()
// replaces the first two.
void DesktopLoginLinkService::dispose()
{
    lifeTimer_.cancel();
    portSlot_.reset();
    if (server_) {
        server_->stop();
        server_.reset();
    }
}

} // namespace merovin
