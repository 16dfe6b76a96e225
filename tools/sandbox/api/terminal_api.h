#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace merovin::sandbox {

// The terminal API of the web app host and its simulated door controllers. Every call needs a valid ID token;
// X-Merovin-Account must name an account the caller acts in (absent: a staff login's account, else its own).
// /api/terminals registers (POST), edits (PATCH /{id}) and removes (DELETE /{id}) `terminals` documents of
// that account, refusing a serial that another account claims (409); GET /api/terminals/status gives the live
// state of the account's controllers, /discovered the controllers seen for it that nobody registered.
// POST /api/door/open reaches a controller only through a registered door of the account with that serial,
// door and location (403 for another account's door, 404 for none, 503 offline); each controller keeps the
// commands it got. An open sent with an Idempotency-Key reaches the controller once for the account and that
// key: the same key again gets the first answer (keys are remembered for a day). Controllers are `terminal_controllers/{serial}` documents (userId: the account they report
// to, model, firmware, doorCount, readerCount, lastSeenAt, online) that check in every 5 s of the sandbox
// clock while online. Errors answer {"success": false, "error", "code"}. Writer thread only.
class TerminalApi {
public:
    static constexpr qint64 kCheckInEveryMs = 5000;
    static constexpr qint64 kKeyLifetimeMs = 24LL * 60 * 60 * 1000;
    static constexpr qsizetype kMaxKeyLength = 200;

    TerminalApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock)
        : documents_(documents), callers_(callers), clock_(clock)
    {
    }

    // `segments` after "api": ["terminals", ...] or ["door", "open"]; none for another path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

    // Hooks. A controller taken offline stops checking in (its last check-in stays); the next command to a
    // controller answers `status` with `error` and `code`; a controller is seen for an account, unregistered.
    bool setOnline(const std::string& serial, bool online);
    void refuseNextCommand(const std::string& serial, int status, std::string error, std::string code);
    void addUnclaimed(const std::string& serial, const std::string& account, const std::string& model);
    // The commands the controller got, oldest first: {doorId, seconds, accountId, atMs}.
    Json commandsOf(const std::string& serial) const;

private:
    struct Refusal {
        int status;
        std::string error;
        std::string code;
    };
    struct Live {
        bool online = true;
        qint64 seenAtMs = 0; // the first check-in while online, the last one while offline
    };

    std::optional<std::string> accountOf(const HttpRequest& request, HttpResponse& refusal);
    HttpResponse create(const std::string& account, const HttpRequest& request);
    HttpResponse update(const std::string& account, const std::string& id, const HttpRequest& request);
    HttpResponse remove(const std::string& account, const std::string& id);
    HttpResponse status(const std::string& account);
    HttpResponse discovered(const std::string& account);
    HttpResponse openDoor(const std::string& account, const HttpRequest& request);

    std::optional<StoredDocument> controller(const std::string& serial);
    Live& liveOf(const StoredDocument& controller);
    qint64 lastCheckIn(const Live& live) const;
    std::vector<StoredDocument> terminalsWithSerial(const std::string& serial);
    bool isLocationOf(const std::string& locationId, const std::string& account);
    void write(StoredDocument document);

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    std::map<std::string, Live> live_;
    std::map<std::string, Refusal> refusals_;
    std::map<std::string, std::vector<Json>> commands_;
    // The queued opens by account and Idempotency-Key, with when they came.
    std::map<std::pair<std::string, std::string>, qint64> openKeys_;
};

} // namespace merovin::sandbox
