#pragma once

#include "platform/firebase/firestore/document_reference.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The writes of members documents. Failures are plain exceptions whose message is the user-facing text;
// database errors pass through unchanged. `db`: the document store client (required).
class FirestoreService {
public:
    // Adds the member (userId and created filled in when absent, in `member` itself); fails with
    // "User not logged in" when nobody is signed in.
    static QCoro::Task<firestore::DocumentReference> addMember(firestore::Map& member, firestore::Firestore* db);
    // The desktop delete: the same checks as MembershipService.deleteMember.
    static QCoro::Task<> deleteMember(QString memberId, firestore::Firestore* db);
};

class MembershipService {
public:
    // Merges the changes (with updated and emailLower) into a member of the session's account.
    static QCoro::Task<> updateMember(QString memberId, firestore::Map changes, firestore::Firestore* db);
    static QCoro::Task<> deleteMember(QString memberId, firestore::Firestore* db);
};

} // namespace merovin
