#pragma once

#include "app/services/auth/authed_http.h"
#include "platform/async/completion.h"
#include "platform/http/http_headers.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace merovin {

// The access pair every camera gateway request carries. Kept in memory only: never stored or logged.
struct CameraAccessToken {
    QString clientId;
    QString clientSecret;

    // CF-Access-Client-Id and CF-Access-Client-Secret.
    HttpHeaders headers() const;
    bool operator==(const CameraAccessToken&) const = default;
};

// Fetches the session's camera access pair from the app API once and keeps it; one instance per session
// (API key and acting account). Concurrent fetches share one request. UI thread.
class CameraTokenService : public std::enable_shared_from_this<CameraTokenService> {
public:
    explicit CameraTokenService(AuthedHttp http);

    // The service of `http`'s session: the current one when it was made for the same key, else a new one
    // replacing it (its token is forgotten).
    static std::shared_ptr<CameraTokenService> forSession(const AuthedHttp& http);
    // "<API key>|<acting account>", each "" when none.
    static QString sessionKey(const AuthedHttp& http);

    // The cached pair unless `force`; else the load in flight, or a new one. None for a refused answer or an
    // unusable body (the cached pair stays); a transport or body-parse failure is thrown.
    QCoro::Task<std::optional<CameraAccessToken>> fetch(bool force = false);

private:
    static QCoro::Task<std::optional<CameraAccessToken>> load(AuthedHttp http);
    // A load in flight: its end, and its answer once ended.
    struct Load {
        Completion<void> done;
        std::shared_ptr<std::optional<CameraAccessToken>> result;
    };
    static QCoro::Task<> runLoad(std::weak_ptr<CameraTokenService> self, AuthedHttp http, Load loading);

    AuthedHttp http_;
    std::optional<CameraAccessToken> cached_;
    std::optional<Load> inFlight_;
};

} // namespace merovin
