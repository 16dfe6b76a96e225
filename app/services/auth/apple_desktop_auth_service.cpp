/*
 * Gets an Apple id_token through the browser and returns it with the raw nonce it was requested
 * for. authorize binds a loopback port, puts that port's index and a random value in state_, opens
 * the authorize page and waits on pending_. The relayed form post goes through acceptable and
 * handle, which complete pending_; the timer and cancel complete it with nothing. handedOff_
 * decides between them: once a post is accepted, later posts, the timer and cancel no longer
 * count.
 */
#include "app/services/auth/apple_desktop_auth_service.h"

#include "app/config/auth_endpoints.h"
#include "app/log/log_categories.h"
#include "app/services/auth/desktop_login_link_service.h"
#include "platform/http/loopback_server.h"
#include "platform/http/url_path.h"
#include "platform/json/json.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QStringDecoder>

namespace merovin {

namespace {

const QString kNonceAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._");
const QString kRejectionBody = QStringLiteral("Not found");

// One page for all refusals, the listener's own included, so the answer does not tell which check
// failed.
HttpResponse rejection()
{
    return DesktopLoginLinkService::pageResponse(404, kRejectionBody);
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to QString is what runs the conversion, so hasError has to be read after it;
    // with auto the flag would not be set yet.
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// URL-encoded form fields; none when a name or value is not UTF-8.
std::optional<QMap<QString, QString>> formFields(const QByteArray& body)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        // Splits at the first '=': a=b=c gives the name a and the value b=c, and a pair without
        // '=' gets an empty value.
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs become spaces before percent-decoding, so an encoded plus survives: a+b%2Bc
        // turns into 'a b+c'.
        name.replace('+', ' ');
        value.replace('+', ' ');
        const auto decodedName = strictUtf8(QByteArray::fromPercentEncoding(name));
        const auto decodedValue = strictUtf8(QByteArray::fromPercentEncoding(value));
        if (!decodedName || !decodedValue) {
            return std::nullopt;
        }
        // The first of several equal names wins: state=x&state=y yields x.
        if (!fields.contains(*decodedName)) {
            fields.insert(*decodedName, *decodedValue);
        }
    }
    return fields;
}

QByteArray mediaType(const QByteArray& contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

} // namespace

AppleDesktopAuthException::AppleDesktopAuthException(QString code, std::optional<QString> detail)
    : Error({"apple_sign_in", code.toStdString()},
            ("AppleDesktopAuthException(" + code + "): " + detail.value_or(QString())).toStdString()),
      code_(std::move(code)), detail_(std::move(detail))
{
}

AppleDesktopAuthService::Launcher AppleDesktopAuthService::defaultLaunch = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

AppleDesktopAuthService::AppleDesktopAuthService() : AppleDesktopAuthService(Options{})
{
}

AppleDesktopAuthService::AppleDesktopAuthService(Options options) : options_(std::move(options))
{
}

AppleDesktopAuthService::~AppleDesktopAuthService()
{
    dispose();
}

// Apple gets this hex digest and puts it in the id_token's nonce claim; the raw nonce is passed on
// with the token, so the receiver can hash it and compare.
QString AppleDesktopAuthService::hashNonce(const QString& rawNonce)
{
    return QString::fromLatin1(QCryptographicHash::hash(rawNonce.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString AppleDesktopAuthService::randomNonce()
{
    return secureRandomFrom(kNonceAlphabet, 32);
}

// Names the port by its position in the list: with 53683 bound the state starts with wd1.1. and
// random hex follows. Nothing else in the authorize URL tells which port is listening.
QString AppleDesktopAuthService::buildState(int portIndex)
{
    return QStringLiteral("wd1.") + QString::number(portIndex) + QLatin1Char('.') + secureRandomHex(16);
}

// Apple requires form_post as soon as name or email is in the scope, which is why the answer
// arrives as a POST.
QUrl AppleDesktopAuthService::buildAuthorizeUrl(const QString& hashedNonce, const QString& state)
{
    const AuthEndpoints endpoints = AuthEndpoints::current();
    QUrl url(endpoints.appleAuthorizeUrl);
    const QueryItems items = {
        {QStringLiteral("client_id"), endpoints.appleClientId},
        {QStringLiteral("redirect_uri"), endpoints.webAppUrl + QStringLiteral("/api/auth/apple/callback")},
        {QStringLiteral("response_type"), QStringLiteral("code id_token")},
        {QStringLiteral("response_mode"), QStringLiteral("form_post")},
        {QStringLiteral("scope"), QStringLiteral("name email")},
        {QStringLiteral("state"), state},
        {QStringLiteral("nonce"), hashedNonce}};
    url.setQuery(QString::fromLatin1(encodeQuery(items)), QUrl::StrictMode);
    return url;
}

// Either part alone is enough: firstName ' Jo ' with a blank lastName gives 'Jo', and two blank
// parts give none. Malformed JSON also gives none, so a bad name does not fail the sign-in.
std::optional<QString> AppleDesktopAuthService::nameFromUserJson(const QString& user)
{
    if (user.isEmpty()) {
        return std::nullopt;
    }
    const auto json = parseJson(user.toUtf8());
    if (!json || !json->is_object() || !json->contains("name") || !(*json)["name"].is_object()) {
        return std::nullopt;
    }
    const Json& name = (*json)["name"];
    QStringList parts;
    for (const char* key : {"firstName", "lastName"}) {
        if (name.contains(key) && name[key].is_string()) {
            const QString part = QString::fromStdString(name[key].get<std::string>()).trimmed();
            if (!part.isEmpty()) {
                parts.append(part);
            }
        }
    }
    const QString joined = parts.join(QLatin1Char(' '));
    return joined.isEmpty() ? std::nullopt : std::optional<QString>(joined);
}

// The error text comes from the posted form, so it is passed on only in a plain shape: 1 to 64
// characters of a-z and underscore. invalid_scope passes, while 'Invalid scope' becomes
// unrecognised.
QString AppleDesktopAuthService::loggableAppleError(const QString& error)
{
    if (error.isEmpty() || error.size() > 64) {
        return QStringLiteral("unrecognised");
    }
    for (const QChar c : error) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_'))) {
            return QStringLiteral("unrecognised");
        }
    }
    return error;
}

// Does not stop at the first difference; just the length is checked early. The XOR is zero for
// equal characters and the OR keeps any difference: 'a' against 'c' leaves 0x02. Two empty strings
// count as unequal, so a post without a state cannot match.
bool AppleDesktopAuthService::constantTimeEquals(const QString& a, const QString& b)
{
    if (a.size() != b.size() || a.isEmpty()) {
        return false;
    }
    ushort accumulated = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        accumulated |= a.at(i).unicode() ^ b.at(i).unicode();
    }
    return accumulated == 0;
}

// Binds and lets go at once, so true reserves nothing and authorize can still find the ports
// taken. It tries the default ports, not those of an instance's options.
QCoro::Task<bool> AppleDesktopAuthService::probeCapability()
{
    for (const quint16 port : Options{}.ports) {
        LoopbackHttpServer probe([](HttpRequest) -> QCoro::Task<HttpResponse> { co_return HttpResponse::empty(404); });
        if (probe.listen(port)) {
            probe.stop();
            co_return true;
        }
    }
    qCDebug(lcAuth).noquote() << "AppleDesktopAuth: no loopback port is free";
    co_return false;
}

std::optional<QMap<QString, QString>> AppleDesktopAuthService::acceptable(const HttpRequest& request) const
{
    if (handedOff_ || !pending_ || pending_->isCompleted() || !server_) {
        return std::nullopt;
    }
    // The Host must be the literal address with the bound port; localhost:53682 is refused.
    const QByteArray host = QByteArrayLiteral("127.0.0.1:") + QByteArray::number(server_->port());
    if (request.method != "POST" || request.rawPath != "/apple/callback" || request.header("Host") != host ||
        mediaType(request.header("Content-Type")) != "application/x-www-form-urlencoded") {
        return std::nullopt;
    }
    // The header may be missing, but a value that is not a number is refused. Two limits apply: a
    // declared 20,000 bytes passes this one, yet a body of that size fails the 16,384 check below.
    const QByteArray declared = request.header("Content-Length");
    if (!declared.isEmpty()) {
        bool ok = false;
        const qlonglong length = declared.trimmed().toLongLong(&ok);
        if (!ok || length > kMaxDeclaredBytes) {
            return std::nullopt;
        }
    }
    if (request.body.size() > kMaxBodyBytes) {
        return std::nullopt;
    }
    auto fields = formFields(request.body);
    if (!fields || !constantTimeEquals(fields->value(QStringLiteral("state")), state_)) {
        return std::nullopt;
    }
    return fields;
}

HttpResponse AppleDesktopAuthService::handle(const HttpRequest& request)
{
    auto fields = acceptable(request);
    if (!fields) {
        return rejection();
    }
    // Set before the queued call runs, so a second post, the timer or cancel cannot end the wait
    // in the meantime.
    handedOff_ = true;
    // Copies share one completion, and the queued call holds its own, so it does not depend on
    // pending_ still being set.
    auto pending = *pending_;
    auto onHandoff = onHandoff_;
    // The page goes out first; then the window is raised and the wait ends.
    QMetaObject::invokeMethod(
        this,
        [pending, onHandoff, fields = *fields]() mutable {
            if (pending.isCompleted()) {
                return;
            }
            if (onHandoff) {
                onHandoff();
            }
            pending.complete(fields);
        },
        Qt::QueuedConnection);
    return DesktopLoginLinkService::pageResponse(200, closeMessage_);
}

QCoro::Task<std::optional<AppleDesktopResult>> AppleDesktopAuthService::authorize(QString closeMessage,
                                                                                  std::function<void()> onHandoff)
{
    cancelled_ = false;
    // Must come before the bind, or a listener left from an earlier call would still hold its
    // port.
    dispose();
    handedOff_ = false;
    closeMessage_ = std::move(closeMessage);
    onHandoff_ = std::move(onHandoff);

    LoopbackServerOptions listenerOptions;
    // Room for the headers and a declared body of 64 KiB: larger bodies are refused by the handler.
    listenerOptions.maxRequestBytes = kMaxDeclaredBytes + 64 * 1024;
    listenerOptions.acceptedHostNames = {"127.0.0.1"};
    listenerOptions.hostRejectionStatus = 404;
    listenerOptions.requestTimeoutMs = 10'000;
    listenerOptions.rejectionResponse = [](int) { return rejection(); };
    int boundIndex = -1;
    for (int index = 0; index < options_.ports.size(); ++index) {
        auto server = std::make_unique<LoopbackHttpServer>(
            [this](HttpRequest request) -> QCoro::Task<HttpResponse> { co_return handle(request); }, listenerOptions);
        if (server->listen(options_.ports[index])) {
            server_ = std::move(server);
            boundIndex = index;
            break;
        }
    }
    if (cancelled_) {
        dispose();
        co_return std::nullopt;
    }
    if (boundIndex < 0) {
        QStringList names;
        for (const quint16 port : options_.ports) {
            names.append(QString::number(port));
        }
        throw AppleDesktopAuthException(QStringLiteral("apple-loopback-blocked"),
                                        QStringLiteral("no free port in ") + names.join(QLatin1Char(',')));
    }
    state_ = buildState(boundIndex);
    const QString rawNonce = randomNonce();
    // Exists before the browser opens: acceptable refuses posts as long as there is no pending_.
    pending_.emplace();
    auto pending = *pending_;
    timer_ = Clock::instance().singleShot(options_.timeoutMs, [this, pending]() mutable {
        if (!handedOff_) {
            pending.complete(std::nullopt);
        }
    });
    try {
        const Launcher launch = options_.launcher ? options_.launcher : defaultLaunch;
        bool opened = false;
        try {
            opened = launch && launch(buildAuthorizeUrl(hashNonce(rawNonce), state_));
        } catch (...) {
            // Synchronous: a launcher that fails opened nothing.
            opened = false;
        }
        if (!opened) {
            throw AppleDesktopAuthException(QStringLiteral("apple-browser-unavailable"));
        }
        const std::optional<QMap<QString, QString>> fields = co_await pending.wait();
        std::optional<AppleDesktopResult> result;
        if (fields) {
            const QString error = fields->value(QStringLiteral("error"));
            if (!error.isEmpty()) {
                // The person backing out at Apple is no failure: result stays none, as after
                // cancel or the time-out.
                if (error != QLatin1String("user_cancelled_authorize")) {
                    throw AppleDesktopAuthException(QStringLiteral("apple-authorize-failed"),
                                                    loggableAppleError(error));
                }
            } else {
                const QString idToken = fields->value(QStringLiteral("id_token"));
                if (idToken.isEmpty()) {
                    throw AppleDesktopAuthException(QStringLiteral("apple-authorize-failed"),
                                                    QStringLiteral("hand-off carried no id_token"));
                }
                result = AppleDesktopResult{idToken, rawNonce, nameFromUserJson(fields->value(QStringLiteral("user")))};
            }
        }
        dispose();
        co_return result;
    } catch (...) {
        dispose();
        throw;
    }
}

// Ends a waiting authorize with no result. After a hand-off it leaves the wait alone and the
// posted answer still counts.
void AppleDesktopAuthService::cancel()
{
    cancelled_ = true;
    if (!handedOff_ && pending_ && !pending_->isCompleted()) {
        pending_->complete(std::nullopt);
    }
}

// Runs at the start and the end of authorize and again in the destructor, so each step has to cope
// with being repeated. It completes nothing: ending a wait is cancel's part.
void AppleDesktopAuthService::dispose()
{
    timer_.cancel();
    pending_.reset();
    if (server_) {
        server_->stop();
        server_.reset();
    }
}

} // namespace merovin
