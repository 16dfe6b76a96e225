#pragma once

#include "platform/errors/error.h"
#include "platform/json/document_value.h"

#include <QString>
#include <optional>
#include <string>

namespace merovin {

// Raised when a work session document holds a field of the wrong type.
class EmployeeSessionError : public Error {
public:
    explicit EmployeeSessionError(const std::string& message) : Error({"staff_sessions", "type-error"}, message) {}
};

// One work session as read from employee_sessions; times in epoch milliseconds of the desk that wrote them.
struct EmployeeSession {
    QString memberId;
    qint64 loginTimeMs = 0;
    std::optional<qint64> logoutTimeMs;
    bool isActive = false;
    std::optional<QString> locationId;
    std::optional<QString> locationName;

    // Logout minus login when closed; now minus login while active; none for a closed one without logout.
    std::optional<qint64> sessionDurationMs(qint64 nowMs) const;

    // Throws EmployeeSessionError unless loginTime, created and updated are integers, logoutTime an integer or
    // null, isActive a boolean, the location fields strings, allTasksCompleted a boolean and durationMs a
    // number, each when present. Missing fields read as empty, 0, false or none.
    static EmployeeSession fromMap(const firestore::Map& data);
};

} // namespace merovin
