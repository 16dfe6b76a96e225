#pragma once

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

// Work sessions of staff members in employee_sessions, keyed by member id, with times from the desk's
// clock. Check-in closes every open session of the member and opens one, check-out closes them, each in
// one batch that fails as a whole with the database's error. UI thread; holds no state of its own.
class StaffSessionsService {
public:
    StaffSessionsService(firestore::Firestore& db, std::shared_ptr<Preferences> preferences, Clock* clock = nullptr);

    // Whether an open session of the member exists; false on any failure.
    QCoro::Task<bool> hasMemberActiveEmployeeSession(QString memberId) const;
    QCoro::Task<> recordMemberEmployeeCheckin(QString memberId, std::optional<QString> fallbackLocationId,
                                              std::optional<QString> fallbackLocationName) const;
    QCoro::Task<> recordMemberEmployeeCheckout(QString memberId) const;

private:
    QCoro::Task<> closeOpenSessions(QString memberId, std::optional<StaffSessionLocation> opening) const;
    qint64 nowMs() const;

    firestore::Firestore* db_;
    std::shared_ptr<Preferences> preferences_;
    Clock* clock_;
};

} // namespace merovin
