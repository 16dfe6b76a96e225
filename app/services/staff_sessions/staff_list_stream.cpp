/*
 * Keeps an account's staff list current by listening to its employee passes and to the open
 * sessions of the listed members. Each passes snapshot is queued by take and turned into entries
 * by mapSnapshot, one at a time through mapNext. A finished list is stored in listed_, decides
 * which sessions followSessions listens to, and is emitted. When sessionsChanged sees that
 * presence no longer matches listed_, it queues the last passes again, so a change of session
 * takes the same path as a change of passes.
 */
#include "app/services/staff_sessions/staff_list_stream.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/query.h"

#include <QDebug>
#include <QHash>

namespace merovin {

namespace {

// Each member's document, or a missing one when it cannot be read.
QCoro::Task<std::vector<firestore::DocumentSnapshot>> readMembers(firestore::Firestore* db,
                                                                  std::vector<StaffPass> passes)
{
    // Kept in the order of the passes, because mapSnapshot pairs passes and members by index.
    std::vector<firestore::ResourcePath> paths;
    for (const StaffPass& pass : passes) {
        paths.push_back(db->collection("members").doc(pass.memberId.toStdString()).resourcePath());
    }
    // One batch read is tried first. The fallback stands after the handler because co_await is not
    // allowed inside one.
    try {
        std::vector<firestore::DocumentSnapshot> all = co_await db->getDocuments(paths);
        co_return all;
    } catch (const std::exception&) {
    }
    // One by one, so one unreadable member does not hide the others.
    std::vector<firestore::DocumentSnapshot> members;
    for (const firestore::ResourcePath& path : paths) {
        try {
            firestore::DocumentSnapshot member = co_await db->getDocument(path);
            members.push_back(std::move(member));
        } catch (const std::exception&) {
            qCDebug(lcStaffSessions).noquote()
                << "EmployeeService: Member" << QString::fromStdString(path.lastSegment())
                << "unreadable:" << exceptionText(std::current_exception());
            // The placeholder holds the member's position; without it the members after it would
            // be paired with the wrong passes.
            members.emplace_back(path, std::nullopt, firestore::SnapshotMetadata{});
        }
    }
    co_return members;
}

} // namespace

StaffListStream::StaffListStream(firestore::Firestore& db, QString accountId, QObject* parent)
    : QObject(parent), db_(&db), accountId_(std::move(accountId))
{
}

StaffListStream::~StaffListStream() = default;

firestore::Query StaffListStream::passesQuery(firestore::Firestore& db, const QString& accountId)
{
    // The flag is compared with the string "true"; Firestore does not match a boolean true to it.
    return db.collection("passes")
        .where("userId", "==", accountId.toStdString())
        .where("customFields.isEmployeePass", "==", std::string("true"));
}

void StaffListStream::start()
{
    const firestore::Query passes = passesQuery(*db_, accountId_);
    listener_ =
        passes.addSnapshotListener([this](const firestore::QuerySnapshot& snapshot) { take(snapshot); },
                                   [this](const firestore::FirestoreError& error) {
                                       const QString text = QString::fromUtf8(error.what());
                                       qCDebug(lcStaffSessions).noquote()
                                           << "EmployeeService: Error querying passes collection:" << text;
                                       emit failed(QStringLiteral("Failed to access passes collection: ") + text);
                                   });
}

void StaffListStream::take(const firestore::QuerySnapshot& passes)
{
    // Kept so that sessionsChanged can build the list again without a new passes snapshot.
    lastPasses_ = passes;
    waiting_.push_back(passes);
    mapNext();
}

void StaffListStream::mapNext()
{
    // mapSnapshot waits on the database, so two runs at once could finish out of order and let an
    // older list replace a newer one.
    if (mapping_ || waiting_.empty()) {
        return;
    }
    mapping_ = true;
    firestore::QuerySnapshot next = std::move(waiting_.front());
    waiting_.pop_front();
    // The closure carries its own copies, so the mapping does not read members that may change
    // while it waits.
    auto make = [db = db_, account = accountId_, next = std::move(next)] { return mapSnapshot(db, account, next); };
    auto then = [this](const std::vector<EmployeeEntry>& staff) {
        // The order matters: mapping_ must be false before mapNext can start the next run, and
        // listed_ must be set before followSessions reads it.
        mapping_ = false;
        listed_ = staff;
        followSessions();
        emit listed(staff);
        mapNext();
    };
    scope_.start(std::move(make), std::move(then));
}

void StaffListStream::followSessions()
{
    std::vector<StaffPass> members;
    for (const EmployeeEntry& entry : listed_) {
        // memberIdGroups reads only the member id, so the pass data is left empty.
        members.push_back(StaffPass{entry.id, entry.passId, {}});
    }
    std::vector<QStringList> groups = memberIdGroups(members);
    // Unchanged groups keep their listeners, which avoids a new subscription for each list. The
    // comparison includes order, so the same members in another order are subscribed again.
    if (groups == followed_) {
        return;
    }
    sessionListeners_.clear();
    followed_ = std::move(groups);
    for (const QStringList& group : followed_) {
        firestore::Array ids;
        for (const QString& id : group) {
            ids.emplace_back(id.toStdString());
        }
        const firestore::Query open = db_->collection("employee_sessions")
                                          .where("memberId", "in", firestore::Value(std::move(ids)))
                                          .where("isActive", "==", true);
        // group is captured by copy because the loop variable refers into followed_, which a later
        // list replaces. Errors here are only logged, while an error of the passes listener emits
        // failed.
        sessionListeners_.push_back(open.addSnapshotListener(
            [this, group](const firestore::QuerySnapshot& snapshot) { sessionsChanged(group, snapshot); },
            [](const firestore::FirestoreError& error) {
                qCDebug(lcStaffSessions).noquote()
                    << "EmployeeService: Error following sessions:" << QString::fromUtf8(error.what());
            }));
    }
}

void StaffListStream::sessionsChanged(const QStringList& group, const firestore::QuerySnapshot& open)
{
    QHash<QString, EmployeeSession> sessions;
    for (const firestore::DocumentSnapshot& document : open.docs) {
        EmployeeSession session = EmployeeSession::fromMap(document.data());
        // With two open sessions for one member, the later document replaces the earlier one.
        sessions.insert(session.memberId, std::move(session));
    }
    bool differs = false;
    for (const EmployeeEntry& entry : listed_) {
        // The snapshot covers this group alone; members of other groups would wrongly look as if
        // they had no session.
        if (!group.contains(entry.id)) {
            continue;
        }
        const auto session = sessions.constFind(entry.id);
        const bool active = session != sessions.cend();
        // An entry listed at location A whose session is now at B differs, as does one whose
        // session has opened or closed. Other changes to a session do not rebuild the list.
        if (active != entry.hasActiveSession || (active && session->locationId != entry.currentLocationId)) {
            differs = true;
            break;
        }
    }
    // A waiting snapshot will read the sessions again anyway, so one is enough. A run already
    // under way does not prevent queuing, because it may have read the sessions before this
    // change.
    if (differs && lastPasses_ && waiting_.empty()) {
        waiting_.push_back(*lastPasses_);
        mapNext();
    }
}

QCoro::Task<std::vector<EmployeeEntry>> StaffListStream::mapSnapshot(firestore::Firestore* db, QString accountId,
                                                                     firestore::QuerySnapshot passes)
{
    const std::vector<StaffPass> first = firstStaffPasses(passes.docs);
    // Without usable passes the result is an empty list, and no members or sessions are read.
    if (first.empty()) {
        co_return std::vector<EmployeeEntry>{};
    }
    const std::vector<firestore::DocumentSnapshot> members = co_await readMembers(db, first);

    // Only kept members are asked about: the rules refuse a group naming a member of no account.
    std::vector<StaffPass> kept;
    // These point into members, which is not modified afterwards and lives until the coroutine
    // ends.
    std::vector<const firestore::DocumentSnapshot*> keptMembers;
    for (std::size_t i = 0; i < first.size() && i < members.size(); ++i) {
        if (isAccountMember(members[i], accountId)) {
            kept.push_back(first[i]);
            keptMembers.push_back(&members[i]);
        }
    }
    QHash<QString, EmployeeSession> open;
    for (const QStringList& group : memberIdGroups(kept)) {
        firestore::Array ids;
        for (const QString& id : group) {
            ids.emplace_back(id.toStdString());
        }
        // A failed group costs only its own presence: its members stay in the list without an
        // active session, and the other groups are still read.
        try {
            const firestore::Query query = db->collection("employee_sessions")
                                               .where("memberId", "in", firestore::Value(std::move(ids)))
                                               .where("isActive", "==", true);
            const firestore::QuerySnapshot sessions = co_await query.get();
            for (const firestore::DocumentSnapshot& document : sessions.docs) {
                EmployeeSession session = EmployeeSession::fromMap(document.data());
                open.insert(session.memberId, std::move(session));
            }
        } catch (const std::exception&) {
            qCDebug(lcStaffSessions).noquote()
                << "EmployeeService: Error querying sessions batch:" << exceptionText(std::current_exception());
        }
    }

    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
    const QString unknown = texts->unknown();
    std::vector<EmployeeEntry> staff;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto session = open.constFind(kept[i].memberId);
        // kept and keptMembers were filled together and share the index. A null session makes the
        // entry inactive, with no current location set.
        staff.push_back(
            employeeEntry(kept[i], keptMembers[i]->data(), session == open.cend() ? nullptr : &*session, unknown));
    }
    co_return staff;
}

} // namespace merovin
