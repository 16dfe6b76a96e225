#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QByteArray>
#include <map>
#include <optional>
#include <string>

namespace merovin::sandbox {

// The app API's locations and camera access: POST /api/locations creates a location (id chosen here) in
// the account the caller acts in, refusing (403, nothing written) a `userId` of any other account; GET
// /api/cameras/token gives the acting account's camera access pair. The pair's secret is derived from the
// data folder's key and the account's rotation count, so nothing of it is stored.
class LocationApi {
public:
    LocationApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, QByteArray key)
        : documents_(documents), callers_(callers), clock_(clock), key_(std::move(key))
    {
    }

    HttpResponse handleLocations(const HttpRequest& request);
    HttpResponse handleCameraToken(const HttpRequest& request);
    // POST /api/cameras/check {gateway, clientId, clientSecret} (the camera gateway stand-in asks): 200 when the
    // pair is the current one of an account with a location on that gateway, else 403.
    HttpResponse handleCameraCheck(const HttpRequest& request);

    // Hooks: the next POST /api/locations answers `status` and `body` and writes nothing; a rotation gives
    // the account a new secret.
    void setNextLocationAnswer(int status, std::string body);
    void rotateCameraToken(const std::string& account);

private:
    std::pair<std::string, std::string> cameraPairOf(const std::string& account);

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    QByteArray key_;
    std::optional<std::pair<int, std::string>> nextAnswer_;
    std::map<std::string, int> rotations_;
};

} // namespace merovin::sandbox
