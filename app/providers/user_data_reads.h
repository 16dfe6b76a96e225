#pragma once

#include "platform/async/completion.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The reads of one load of the signed-in person's data. Reads of one document or query are retried up to
// four times (after 500 ms, 1 s, 2 s and 4 s) while the server is unreachable or slow.

// A users document read from the server past the disk cache.
QCoro::Task<firestore::DocumentSnapshot> readProfile(firestore::Firestore* reader, std::string uid);
// Starts reading the person's own users document; `done` gets the document or the read's error.
void startProfileRead(firestore::Firestore* reader, std::string uid, Completion<firestore::DocumentSnapshot> done);
// The own document of `firstRead`, read again every 750 ms (up to four times) while it does not exist yet
// and `current` holds: a profile provisioned at sign-in may arrive late.
QCoro::Task<firestore::DocumentSnapshot> ownProfile(firestore::Firestore* reader, std::string uid,
                                                    Completion<firestore::DocumentSnapshot> firstRead,
                                                    std::function<bool()> current);
// The staff records of the address (at most ten looked up, those of exactly that address kept).
QCoro::Task<std::vector<firestore::DocumentSnapshot>> staffRecordsOf(firestore::Firestore* reader, QString email);
// The person's active team memberships; `limited`: within 5 s. Throws the read's error.
QCoro::Task<std::vector<firestore::Map>> readActiveMemberships(firestore::Firestore* db, std::string uid, bool limited);
// The same, none when they cannot be read.
QCoro::Task<std::vector<firestore::Map>> activeMemberships(firestore::Firestore* db, std::string uid, bool limited);
// The acting account's users document; none when it does not exist or cannot be read.
QCoro::Task<std::optional<firestore::Map>> actingAccountDocument(firestore::Firestore* db, std::string accountId);

} // namespace merovin
