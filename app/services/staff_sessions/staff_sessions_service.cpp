/*
 * Reads and writes the work sessions of staff members as documents of the employee_sessions
 * collection. A check-in settles its location from the desk's preferences or the caller's
 * fallbacks; then check-in and check-out both run through closeOpenSessions, one transaction that
 * closes what is open and, for a check-in, adds a new document. The two open-session lookups build
 * their query with the same helper as that transaction, so they agree on what counts as open. The
 * page and the count share their member and period filters. The lookups and the count log a
 * failure and give an empty answer, while the page read and the transaction let it reach the
 * caller.
 */
#include "app/services/staff_sessions/staff_sessions_service.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/firebase/firestore/transaction.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <cmath>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

const QString kUnknownId = QStringLiteral("unknown");
const QString kUnknownName = QStringLiteral("Unknown Location");

// A session counts as open by its isActive flag alone; logoutTime plays no part, and a document
// without the flag is not matched.
firestore::Query openSessionsOf(firestore::Firestore& db, const QString& memberId)
{
    return db.collection("employee_sessions")
        .where("memberId", "==", memberId.toStdString())
        .where("isActive", "==", true);
}

// Without bounds this covers the member's whole history. Firestore compares a range bound only
// with values of the same type, so once a bound is set, documents without a numeric loginTime drop
// out.
firestore::Query periodOf(firestore::Firestore& db, const QString& memberId, std::optional<qint64> startMs,
                          std::optional<qint64> endMs)
{
    firestore::Query query = db.collection("employee_sessions").where("memberId", "==", memberId.toStdString());
    if (startMs) {
        query = query.where("loginTime", ">=", int64_t(*startMs));
    }
    if (endMs) {
        query = query.where("loginTime", "<=", int64_t(*endMs));
    }
    return query;
}

// Wraps the cause, whose kind the caller still reads (an unreachable server, a refusal).
Error sessionsFailure(std::exception_ptr cause)
{
    // Stays when the cause carries no code of its own. An exception_ptr can't be inspected
    // directly, so the cause is rethrown and caught here.
    ErrorCode code{"staff_sessions", "read-failed"};
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& error) {
        if (const ErrorCode* own = failureCodeOf(error)) {
            code = *own;
        }
    } catch (...) {
        // Synchronous: classifies the cause; the generic code stays.
    }
    return Error(code, ("Failed to get employee sessions: " + exceptionText(cause)).toStdString(), cause);
}

// One `now` serves all three times. logoutTime and durationMs are absent until closedSessionFields
// supplies them.
Map openingFields(const QString& memberId, const StaffSessionLocation& location, qint64 now)
{
    Map fields;
    fields.set("memberId", memberId.toStdString());
    fields.set("loginTime", int64_t(now));
    fields.set("isActive", true);
    fields.set("locationId", location.id.toStdString());
    fields.set("locationName", location.name.toStdString());
    fields.set("created", int64_t(now));
    fields.set("updated", int64_t(now));
    return fields;
}

} // namespace

// Id and name come from the same source, so a desk without a name doesn't borrow the fallback's.
// Example: desk id "L1" without a name and fallback "L2" / "North" give "L1" / "Unknown Location";
// an empty desk id gives "L2" / "North".
StaffSessionLocation staffCheckInLocation(const std::optional<QString>& deskLocationId,
                                          const std::optional<QString>& deskLocationName,
                                          const std::optional<QString>& fallbackId,
                                          const std::optional<QString>& fallbackName)
{
    if (deskLocationId && !deskLocationId->isEmpty()) {
        return {*deskLocationId, deskLocationName.value_or(kUnknownName)};
    }
    return {fallbackId.value_or(kUnknownId), fallbackName.value_or(kUnknownName)};
}

// Holds just the fields that change, for an update that leaves the others in place. Example:
// loginTime 1000 closed at 61000 gives durationMs 60000, and a loginTime stored as the double
// 1000.9 is cut to 1000 and gives the same.
Map closedSessionFields(const Map& session, qint64 nowMs)
{
    // Starting from the closing time is what makes the duration 0 when no usable login time is
    // found.
    qint64 loginTime = nowMs;
    if (const Value* login = session.find("loginTime")) {
        if (login->isInteger()) {
            loginTime = login->asInteger();
        } else if (login->isDouble() && std::isfinite(login->asDouble())) {
            // NaN and infinity are kept out by the check above, because converting them to an
            // integer is undefined in C++.
            loginTime = static_cast<qint64>(std::trunc(login->asDouble()));
        }
    }
    Map fields;
    fields.set("logoutTime", int64_t(nowMs));
    fields.set("isActive", false);
    fields.set("durationMs", int64_t(nowMs - loginTime));
    fields.set("updated", int64_t(nowMs));
    return fields;
}

// The database and the clock are held as plain pointers and not owned, so both must outlive the
// service; the preferences are shared and may be null.
StaffSessionsService::StaffSessionsService(firestore::Firestore& db, std::shared_ptr<Preferences> preferences,
                                           Clock* clock)
    : db_(&db), preferences_(std::move(preferences)), clock_(clock)
{
}

// A null clock_ means the process-wide clock.
qint64 StaffSessionsService::nowMs() const
{
    return (clock_ ? *clock_ : Clock::instance()).nowMs();
}

// One document is enough to answer, hence the limit of 1.
QCoro::Task<bool> StaffSessionsService::hasMemberActiveEmployeeSession(QString memberId) const
{
    try {
        const firestore::QuerySnapshot open = co_await openSessionsOf(*db_, memberId).limit(1).get();
        co_return !open.empty();
    } catch (const std::exception&) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error checking active session:" << exceptionText(std::current_exception());
    }
    co_return false;
}

QCoro::Task<std::optional<EmployeeSession>> StaffSessionsService::getActiveMemberEmployeeSession(QString memberId) const
{
    try {
        const firestore::QuerySnapshot open = co_await openSessionsOf(*db_, memberId).limit(1).get();
        if (open.empty()) {
            co_return std::nullopt;
        }
        // The conversion sits inside the try, so a std::exception from it also ends as "no
        // session" instead of reaching the caller.
        co_return EmployeeSession::fromMap(open.docs.front().data());
    } catch (const std::exception&) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error getting active session:" << exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}

// Pages by cursor: the caller passes the lastDocument of one page as `after` of the next and keeps
// member, period and limit the same.
QCoro::Task<EmployeeSessionsPage> StaffSessionsService::getEmployeeSessions(EmployeeSessionsRequest request) const
{
    try {
        firestore::Query query = periodOf(*db_, request.memberId, request.startMs, request.endMs)
                                     .orderBy("loginTime", true)
                                     .limit(request.limit);
        if (request.after) {
            // The cursor document itself is left out, so the last session of one page isn't
            // repeated on the next. It marks a place in the loginTime order set above, so changing
            // that order breaks paging.
            query = query.startAfter(*request.after);
        }
        const firestore::QuerySnapshot snapshot = co_await query.get();
        EmployeeSessionsPage page;
        for (const firestore::DocumentSnapshot& document : snapshot.docs) {
            page.sessions.push_back(EmployeeSession::fromMap(document.data()));
        }
        if (!snapshot.empty()) {
            page.lastDocument = snapshot.docs.back();
        }
        // With a limit of 10, ten documents give true and seven give false. When exactly ten
        // remain, this is true and the next page comes back empty.
        page.hasMore = int(snapshot.size()) == request.limit;
        co_return page;
    } catch (const std::exception&) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error fetching sessions:" << exceptionText(std::current_exception());
        throw sessionsFailure(std::current_exception());
    }
}

// Tries twice before settling for 0, so a caller can't tell a period without sessions from two
// failed queries.
QCoro::Task<qint64> StaffSessionsService::getEmployeeSessionsCount(QString memberId, std::optional<qint64> startMs,
                                                                   std::optional<qint64> endMs) const
{
    const firestore::Query query = periodOf(*db_, memberId, startMs, endMs);
    try {
        const int64_t counted = co_await query.count();
        co_return counted;
    } catch (const std::exception&) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error getting sessions count:" << exceptionText(std::current_exception());
    }
    // This second attempt stands after the handler because C++ doesn't allow co_await inside a
    // catch block.
    try {
        // Asks the server explicitly, since the local cache may hold just part of the sessions and
        // would count too few.
        const firestore::QuerySnapshot all = co_await query.get(firestore::Source::server);
        co_return qint64(all.size());
    } catch (const std::exception&) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Fallback count also failed:" << exceptionText(std::current_exception());
    }
    co_return 0;
}

// Trouble with the location doesn't stop a check-in, which then uses the unknown location. A
// failed transaction does reach the caller, and the success line isn't logged.
QCoro::Task<> StaffSessionsService::recordMemberEmployeeCheckin(QString memberId,
                                                                std::optional<QString> fallbackLocationId,
                                                                std::optional<QString> fallbackLocationName) const
{
    StaffSessionLocation location{kUnknownId, kUnknownName};
    try {
        const std::optional<QString> deskId =
            preferences_ ? preferences_->getString(QStringLiteral("currentLocationId")) : std::nullopt;
        const std::optional<QString> deskName =
            preferences_ ? preferences_->getString(QStringLiteral("currentLocationName")) : std::nullopt;
        location = staffCheckInLocation(deskId, deskName, fallbackLocationId, fallbackLocationName);
    } catch (...) {
        // Synchronous: the unknown location stays.
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error getting location info:" << exceptionText(std::current_exception());
    }
    QCoro::Task<> closing = closeOpenSessions(memberId, location);
    co_await std::move(closing);
    qCDebug(lcStaffSessions).noquote() << "EmployeeService: Member employee check-in recorded for member:" << memberId;
}

QCoro::Task<> StaffSessionsService::recordMemberEmployeeCheckout(QString memberId) const
{
    QCoro::Task<> closing = closeOpenSessions(memberId, std::nullopt);
    co_await std::move(closing);
    qCDebug(lcStaffSessions).noquote() << "EmployeeService: Member employee check-out recorded for:" << memberId;
}

// With `opening` set this is a check-in, without it a check-out. A check-out with no open session
// writes nothing and still succeeds.
QCoro::Task<> StaffSessionsService::closeOpenSessions(QString memberId,
                                                      std::optional<StaffSessionLocation> opening) const
{
    // Read once, outside the body: a transaction may run its body again, and each run must use the
    // same time. It also makes the logoutTime of the closed sessions equal the loginTime of the
    // new one.
    const qint64 now = nowMs();
    firestore::Firestore* db = db_;
    firestore::Firestore::TransactionBody body = [db, memberId, opening,
                                                  now](firestore::Transaction& transaction) -> QCoro::Task<> {
        // The read comes first because Firestore requires a transaction's reads before its writes.
        // Reading through the transaction is also what lets a concurrent change be noticed.
        const firestore::QuerySnapshot open = co_await transaction.get(openSessionsOf(*db, memberId));
        for (const firestore::DocumentSnapshot& session : open.docs) {
            transaction.update(db->collection("employee_sessions").doc(session.id()),
                               closedSessionFields(session.data(), now));
        }
        if (opening) {
            // doc() without an id makes a new document, so earlier sessions are kept as history.
            transaction.set(db->collection("employee_sessions").doc(), openingFields(memberId, *opening, now));
        }
    };
    co_await db_->runTransaction(std::move(body));
}

} // namespace merovin
