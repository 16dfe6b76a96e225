#pragma once

#include "platform/firebase/firestore/document_reference.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The writes of members documents. Failures are plain exceptions whose message is the user-facing text;
// database errors pass through unchanged. `db`: the document store client (required); `signedInUser` and
// `accountId`: none while signed out.
class FirestoreService {
public:
    // Adds the member (userId, the signed-in user, and created filled in when absent, in `member` itself);
    // fails with "User not logged in" when nobody is signed in.
    static QCoro::Task<firestore::DocumentReference> addMember(firestore::Map& member, firestore::Firestore* db,
                                                               std::optional<QString> signedInUser);
    // The desktop delete: the same checks as MembershipService.deleteMember.
    static QCoro::Task<> deleteMember(QString memberId, firestore::Firestore* db, std::optional<QString> accountId);
};

class MembershipService {
public:
    // Merges the changes (with updated and emailLower) into a member of the session's account `accountId`.
    static QCoro::Task<> updateMember(QString memberId, firestore::Map changes, firestore::Firestore* db,
                                      std::optional<QString> accountId);
    static QCoro::Task<> deleteMember(QString memberId, firestore::Firestore* db, std::optional<QString> accountId);
};

} // namespace merovin
