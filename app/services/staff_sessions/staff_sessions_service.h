#pragma once

#include "app/models/employee_session.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class Clock;
class Preferences;

// Where a check-in is recorded.
struct StaffSessionLocation {
    QString id;
    QString name;
};

// The location of a check-in: this desk's current location when its id is set (name "Unknown Location"
// when missing), else the caller's fallbacks, each "unknown" / "Unknown Location" when absent.
StaffSessionLocation staffCheckInLocation(const std::optional<QString>& deskLocationId,
                                          const std::optional<QString>& deskLocationName,
                                          const std::optional<QString>& fallbackId,
                                          const std::optional<QString>& fallbackName);

// The fields that close an open session at `nowMs`: logoutTime, isActive false, durationMs (0 without a
// numeric loginTime) and updated.
firestore::Map closedSessionFields(const firestore::Map& session, qint64 nowMs);

// One member's sessions over a period (login times, epoch ms, both ends included), newest first.
struct EmployeeSessionsRequest {
    QString memberId;
    std::optional<qint64> startMs;
    std::optional<qint64> endMs;
    int limit = 10;
    // The last document of the previous page.
    std::optional<firestore::DocumentSnapshot> after;
};

struct EmployeeSessionsPage {
    std::vector<EmployeeSession> sessions;
    // The cursor of the next page; none for an empty page.
    std::optional<firestore::DocumentSnapshot> lastDocument;
    // The page is full, so another may follow.
    bool hasMore = false;
};

// Work sessions of staff members in employee_sessions, keyed by member id, with times from the desk's
// clock. Check-in closes every open session of the member and opens one, check-out closes them, each in
// one transaction over the member's open sessions, run again when another desk changed them meanwhile, so
// two desks at once leave one open session; a failure leaves the sessions as they were. UI thread; holds no
// state of its own.
class StaffSessionsService {
public:
    StaffSessionsService(firestore::Firestore& db, std::shared_ptr<Preferences> preferences, Clock* clock = nullptr);

    // Whether an open session of the member exists; false on any failure.
    QCoro::Task<bool> hasMemberActiveEmployeeSession(QString memberId) const;
    // The member's open session; none when there is none or on any failure.
    QCoro::Task<std::optional<EmployeeSession>> getActiveMemberEmployeeSession(QString memberId) const;
    QCoro::Task<> recordMemberEmployeeCheckin(QString memberId, std::optional<QString> fallbackLocationId,
                                              std::optional<QString> fallbackLocationName) const;
    QCoro::Task<> recordMemberEmployeeCheckout(QString memberId) const;

    // Throws an Error "Failed to get employee sessions: <cause>", also for a document of the wrong shape.
    QCoro::Task<EmployeeSessionsPage> getEmployeeSessions(EmployeeSessionsRequest request) const;
    // The count aggregation over the same filters; when refused, the filtered query fetched whole; else 0.
    QCoro::Task<qint64> getEmployeeSessionsCount(QString memberId, std::optional<qint64> startMs,
                                                 std::optional<qint64> endMs) const;

private:
    QCoro::Task<> closeOpenSessions(QString memberId, std::optional<StaffSessionLocation> opening) const;
    qint64 nowMs() const;

    firestore::Firestore* db_;
    std::shared_ptr<Preferences> preferences_;
    Clock* clock_;
};

} // namespace merovin
