/*
 * Loads the camera access pair over the authenticated API and shares it among callers. fetch
 * answers from the cache, joins the load in flight or starts one; runLoad then stores the pair,
 * clears the in-flight entry and wakes the waiters through the Load they share. A load refers to
 * its service weakly, so it can still answer its waiters after the service is gone. forSession
 * keeps one current service and replaces it when the session key changes.
 */
#include "app/services/cameras/camera_token_service.h"

#include "app/log/log_categories.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <stdexcept>

namespace merovin {

namespace {

struct SessionSlot {
    QString key;
    std::shared_ptr<CameraTokenService> service;
};

SessionSlot& slot()
{
    static SessionSlot current;
    return current;
}

// Any JSON value in its text form; "" for null.
QString textOf(const Json& value)
{
    // Strings are taken directly because dump would wrap them in quotes; a number such as 42
    // becomes the text 42.
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromStdString(value.dump());
}

} // namespace

HttpHeaders CameraAccessToken::headers() const
{
    HttpHeaders headers;
    headers.set("CF-Access-Client-Id", clientId.toUtf8());
    headers.set("CF-Access-Client-Secret", clientSecret.toUtf8());
    return headers;
}

CameraTokenService::CameraTokenService(AuthedHttp http) : http_(std::move(http))
{
}

QString CameraTokenService::sessionKey(const AuthedHttp& http)
{
    // The separator keeps the halves apart: key k without an account gives "k|", account k without
    // a key gives "|k".
    return http.apiKey().value_or(QString()) + QLatin1Char('|') + http.accountId().value_or(QString());
}

std::shared_ptr<CameraTokenService> CameraTokenService::forSession(const AuthedHttp& http)
{
    const QString key = sessionKey(http);
    SessionSlot& current = slot();
    // A replaced service lives on for those who still hold its pointer; only new callers get the
    // new one.
    if (!current.service || current.key != key) {
        current.service = std::make_shared<CameraTokenService>(http);
        current.key = key;
    }
    return current.service;
}

QCoro::Task<std::optional<CameraAccessToken>> CameraTokenService::load(AuthedHttp http)
{
    const HttpResponse response = co_await http.get(QStringLiteral("/cameras/token"));
    if (response.status != 200) {
        qCDebug(lcDoors) << "CameraTokenService: token refused with status" << response.status;
        co_return std::nullopt;
    }
    const std::optional<Json> body = parseJson(response.body);
    if (!body) {
        throw Error({"cameras", "malformed-answer"}, "CameraTokenService: the token answer is not JSON");
    }
    if (!body->is_object() || !body->contains("clientId") || !body->contains("clientSecret")) {
        co_return std::nullopt;
    }
    CameraAccessToken token{textOf(body->at("clientId")), textOf(body->at("clientSecret"))};
    // A null member passes the contains checks but becomes empty text, so it is turned away here.
    if (token.clientId.isEmpty() || token.clientSecret.isEmpty()) {
        co_return std::nullopt;
    }
    co_return token;
}

QCoro::Task<> CameraTokenService::runLoad(std::weak_ptr<CameraTokenService> self, AuthedHttp http, Load loading)
{
    try {
        std::optional<CameraAccessToken> token = co_await load(std::move(http));
        // Without a pair cached_ stays as it was, so unforced fetches go on returning the earlier
        // one.
        if (const std::shared_ptr<CameraTokenService> service = self.lock()) {
            if (token) {
                service->cached_ = token;
            }
            // Cleared before the waiters are woken, so one that fetches again starts a new load
            // instead of joining the finished one.
            service->inFlight_.reset();
        }
        *loading.result = std::move(token);
        // Comes after the result is written, since waiters read it as soon as they wake.
        loading.done.complete();
    } catch (...) {
        if (const std::shared_ptr<CameraTokenService> service = self.lock()) {
            service->inFlight_.reset();
        }
        loading.done.fail(std::current_exception());
        // Other failures reach only the waiters; a cancellation is also passed on to the scope
        // that runs the task.
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
}

QCoro::Task<std::optional<CameraAccessToken>> CameraTokenService::fetch(bool force)
{
    // force skips the cache but still joins a load in flight, so two clients refused at the same
    // time cause one request.
    if (!force && cached_) {
        // A named copy: co_return would move the cache itself out.
        std::optional<CameraAccessToken> token = cached_;
        co_return token;
    }
    std::optional<Load> waiting = inFlight_;
    if (!waiting) {
        Load loading{Completion<void>(), std::make_shared<std::optional<CameraAccessToken>>()};
        // Stored before the task starts, so that even a load that ends at once finds the entry to
        // clear.
        inFlight_ = loading;
        waiting = loading;
        // Shared by every caller, so it runs in the application's scope, whoever started it.
        TaskScope::application().start(
            [self = weak_from_this(), http = http_, loading] { return runLoad(self, http, loading); });
    }
    // This copy keeps the load's state alive once runLoad resets inFlight_; no member is touched
    // after the wait.
    const Load shared = *waiting;
    co_await shared.done.wait();
    // Each caller copies the one answer (the load's outcome is never handed out by move).
    std::optional<CameraAccessToken> token = *shared.result;
    co_return token;
}

} // namespace merovin
