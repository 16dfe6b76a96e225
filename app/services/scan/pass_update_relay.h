#pragma once

#include "app/services/auth/authed_http.h"
#include "platform/firebase/firestore/outbox_relay.h"
#include "platform/json/json_fwd.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The pass updates a tap makes (arrival counts, invalidation) wait in the document client's outbox with the
// tap's other writes until the pass API has each one: sent in order, again after a failure of the network or
// the server (each body holds the whole new value, so a repeat changes nothing), and dropped, with a log line,
// when the API refuses it for good. Each waits for a client of its account.
class PassUpdateRelay {
public:
    // The client of the signed-in session for the account; none while it is not signed in.
    using ClientSource = std::function<std::optional<AuthedHttp>(const QString& accountId)>;
    static constexpr const char* kKind = "pass-update";

    // Registers with `db` as the sender of pass updates. `legacyFolder`: where an older version kept its
    // own queue of them; what waits there moves into the outbox once.
    PassUpdateRelay(firestore::Firestore& db, ClientSource clients, QString legacyFolder = {});

    // Stores the update (a pass API body with "id") for the account and starts sending; says in the log
    // when the session has no credentials for it yet.
    void enqueue(QString accountId, Json body);
    // Sends what waits now (after a sign-in, say).
    void flushSoon();

private:
    void adoptLegacyQueue(const QString& folder);

    QPointer<firestore::Firestore> db_;
    ClientSource clients_;
};

} // namespace merovin
