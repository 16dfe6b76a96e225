/*
 * Reads one document of the members collection and hands it on as a small profile. The constructor
 * gives the base holder a loader that keeps its own copies of the db pointer and the id, then
 * starts it; a reload runs the same loader again.
 */
#include "app/providers/employee_profile_holder.h"

#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

namespace merovin {

namespace {

QCoro::Task<EmployeeProfile> readProfile(firestore::Firestore* db, QString memberId)
{
    if (db == nullptr) {
        throw Error({"staff_sessions", "no-document-store"}, "no document store");
    }
    const firestore::DocumentReference document = db->collection("members").doc(memberId.toStdString());
    const firestore::DocumentSnapshot snapshot = co_await document.get();
    // Reading an absent document yields an empty snapshot, not an exception, so absence is turned
    // into a failure here.
    if (!snapshot.exists()) {
        throw Error({"staff_sessions", "employee-not-found"}, UserText{"Employee member not found"});
    }
    EmployeeProfile profile;
    profile.id = memberId;
    const firestore::Map data = snapshot.data();
    // A missing name, or one that isn't a string, leaves the profile's name empty.
    if (const firestore::Value* name = data.find("name"); name != nullptr && name->isString()) {
        profile.name = QString::fromStdString(name->asString());
    }
    co_return profile;
}

} // namespace

EmployeeProfileHolder::EmployeeProfileHolder(firestore::Firestore* db, QString memberId, QObject* parent)
    : OneShotHolderOf<EmployeeProfile>(
          QStringLiteral("EmployeeProfileHolder"), [db, memberId] { return readProfile(db, memberId); }, parent)
{
    reload();
}

} // namespace merovin
