#pragma once

#include "app/services/auth/authed_http.h"
#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QDateTime>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AppLocalizations;
class CloudClients;

// The new dates of an ended freeze: validFrom today at 00:00; validUntil less the days still frozen (the
// whole hours until the old validFrom, divided by 24 and rounded up; none when under an hour), at
// 23:59:59.999 of its day with `endOfDay`.
struct UnfreezeDates {
    QDateTime validFrom;
    QDateTime validUntil;
    qint64 deductedDays = 0;
};
UnfreezeDates unfreezeDates(const QDateTime& validFrom, const QDateTime& validUntil, qint64 nowMs, bool endOfDay,
                            const LocalZone& zone);

// What a pass update goes through: the document database, the session's pass API client (none while it
// has no credentials) and the catalogue of the failure texts.
struct PassUpdateAccess {
    firestore::Firestore* db = nullptr;
    std::shared_ptr<CloudClients> clients; // where the account's end-of-day choice is read
    std::optional<AuthedHttp> client;
    const AppLocalizations* texts = nullptr;
};

// The freeze state of a pass record, against today in the process-wide clock and zone.
class PassFreezingService {
public:
    // customFields.validFrom reads and lies after today.
    static bool isPassCurrentlyFrozen(const firestore::Map& pass);
    // customFields.validFrom as a local date-time; none when missing or unreadable.
    static std::optional<QDateTime> getFreezeEndDate(const firestore::Map& pass);

    // Freezes the pass for `days` from `startMs` through the pass API ("freeze"), sending the pass's whole
    // customFields with the new validFrom and validUntil, then writes that map into the document. Once the
    // API answered 200 the pass is frozen: a failed write afterwards gives the notice for the user instead of
    // a failure; none when all was saved. Throws Error {"passes", "freeze-failed"} with "Error freezing
    // pass: " and a user-facing text.
    static QCoro::Task<std::optional<QString>> freezePass(PassUpdateAccess access, qint64 days, QString passId,
                                                          qint64 startMs);
    // Ends the freeze the same way ("unfreeze"); throws Error {"passes", "unfreeze-failed"} with
    // "Error unfreezing pass: " and a user-facing text.
    static QCoro::Task<std::optional<QString>> unfreezePass(PassUpdateAccess access, QString passId);
};

} // namespace merovin
