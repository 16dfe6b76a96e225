#pragma once

#include "app/models/stamp_apply_result.h"
#include "app/services/auth/authed_http.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// A loyalty change refused or failed; the text is for the log, never shown as it is.
class StampError : public Error {
public:
    StampError(const char* code, const QString& message) : Error({"loyalty", code}, message.toStdString()) {}
};

// Who a loyalty change acts for: the signed-in account's client of the app REST API (owner: its API key,
// team member: its own credentials) and the effective account; and the desk's document store, whose cached
// copy of the pass is read again from the server after a change (none: nothing is refreshed).
struct StampAccount {
    std::optional<AuthedHttp> client;
    QString accountId;
    QPointer<firestore::Firestore> db;
};

// The loyalty counters of a pass, changed by one PATCH of the pass each. An owner client sends to the pass
// API host and, only when that gives no HTTP answer, once to the web host; redirects are not followed. A
// template of another account is refused before anything is sent. An applied stamp or claim whose answer
// cannot be read gives the pass's own counters with countersKnown false; an unreadable points answer gives
// the balance computed here. After an applied change the pass is read into the desk's cache in the background,
// so a read that finds only the cache later shows the change. A refusal of the signed-in role throws StampError
// "permission-denied"; other failures throw StampError or the transport's error.
class StampService {
public:
    static QCoro::Task<StampApplyResult> applyStampOperation(StampAccount account, firestore::Map pass,
                                                             firestore::Map templateRecord,
                                                             std::optional<firestore::Map> passTemplate,
                                                             QString operation, int count, bool isTotal = false,
                                                             std::optional<QString> locationId = std::nullopt);
    static QCoro::Task<double> applyBalanceOperation(StampAccount account, double amount, QString operation,
                                                     firestore::Map pass, firestore::Map templateRecord);
    static QCoro::Task<StampApplyResult> claimTier(StampAccount account, firestore::Map pass,
                                                   std::optional<firestore::Map> passTemplate,
                                                   firestore::Map templateRecord, int threshold);

    // The template's owner when it is the account's; throws StampError otherwise.
    static QString ownerOf(const firestore::Map& templateRecord, const QString& accountId);
    // One PATCH of `body` as the account; the answer whatever its status.
    static QCoro::Task<HttpResponse> send(StampAccount account, Json body);
};

} // namespace merovin
