/*
 * Adds, updates and deletes documents of the members collection. Updates and deletes first pass
 * through checkedMember, which reads the document and compares its userId with the account, then
 * write through the reference it returns. Adding has no stored document to check and needs only a
 * signed-in user.
 */
#include "app/services/members/member_records.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/utils/member_email_lower.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <stdexcept>

namespace merovin {

namespace {

firestore::Firestore& clientOf(firestore::Firestore* db)
{
    if (db == nullptr) {
        throw Error({"members", "no-client"}, "no document store client");
    }
    return *db;
}

// Takes a pointer to the text's getter, so the message is looked up in the locale current at the
// moment of failure. Being noreturn, it lets callers use a checked pointer without an else branch.
[[noreturn]] void fail(const char* code, QString (AppLocalizations::*text)() const)
{
    const auto texts = lookupAppLocalizations(AppL10n::locale());
    throw Error({"members", code}, UserText{((*texts).*text)().toStdString()});
}

// Keeps the snapshot beside the reference, so updateMember can look at the stored e-mail without a
// second read.
struct CheckedMember {
    firestore::DocumentReference reference;
    firestore::DocumentSnapshot snapshot;
};

// Signed in (`account` given), the member exists and belongs to the account.
QCoro::Task<CheckedMember> checkedMember(QString memberId, firestore::Firestore* db, std::optional<QString> account)
{
    // Comes before clientOf, so a signed-out caller without a store gets the sign-in message
    // rather than "no-client".
    if (!account) {
        fail("not-signed-in", &AppLocalizations::errorNotSignedIn);
    }
    const auto reference = clientOf(db).collection("members").doc(memberId.toStdString());
    const firestore::DocumentSnapshot snapshot = co_await reference.get();
    if (!snapshot.exists()) {
        fail("not-found", &AppLocalizations::memberNotFound);
    }
    const firestore::Value* owner = snapshot.get("userId");
    // A missing or non-string userId is denied just like another account's.
    if (!owner || !owner->isString() || QString::fromStdString(owner->asString()) != *account) {
        fail("access-denied", &AppLocalizations::memberAccessDenied);
    }
    CheckedMember checked{reference, snapshot};
    co_return checked;
}

} // namespace

// `member` is a reference held across a suspension: the caller must keep the map alive until the
// task finishes, and finds the filled-in fields in it.
QCoro::Task<firestore::DocumentReference> FirestoreService::addMember(firestore::Map& member, firestore::Firestore* db,
                                                                      std::optional<QString> signedInUser)
{
    const std::optional<QString> user = signedInUser;
    if (!user) {
        throw Error({"members", "not-signed-in"}, "User not logged in");
    }
    if (!member.contains("userId")) {
        member.set("userId", user->toStdString());
    }
    if (!member.contains("created")) {
        member.set("created", Clock::instance().nowMs());
    }
    co_return co_await clientOf(db).collection("members").add(member);
}

QCoro::Task<> FirestoreService::deleteMember(QString memberId, firestore::Firestore* db,
                                             std::optional<QString> accountId)
{
    co_await MembershipService::deleteMember(memberId, db, accountId);
}

QCoro::Task<> MembershipService::updateMember(QString memberId, firestore::Map changes, firestore::Firestore* db,
                                              std::optional<QString> accountId)
{
    const CheckedMember checked = co_await checkedMember(memberId, db, accountId);
    // Overrides any "updated" the caller passed. It is set before find below returns a pointer
    // into the same map.
    changes.set("updated", Clock::instance().nowMs());
    // emailLower follows the e-mail the record keeps when this edit leaves it alone.
    firestore::Map email;
    const firestore::Value* changed = changes.find("email");
    const firestore::Value* stored = checked.snapshot.get("email");
    if (changed != nullptr) {
        // The value is copied into a separate map, so the later changes.set does not touch
        // anything still being read through `changed`.
        email.set("email", *changed);
    } else if (stored != nullptr) {
        email.set("email", *stored);
    }
    withEmailLower(email);
    if (const firestore::Value* lower = email.find("emailLower")) {
        changes.set("emailLower", *lower);
    }
    firestore::SetOptions merge;
    // Without merge, set would replace the whole document and drop every field not named in the
    // changes.
    merge.merge = true;
    co_await checked.reference.set(changes, merge);
}

QCoro::Task<> MembershipService::deleteMember(QString memberId, firestore::Firestore* db,
                                              std::optional<QString> accountId)
{
    const CheckedMember checked = co_await checkedMember(memberId, db, accountId);
    co_await checked.reference.remove();
}

} // namespace merovin
