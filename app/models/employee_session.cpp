/*
 * Reads work session documents strictly and adds up the time worked. The small readers look a
 * field up, return a fallback when it isn't present and throw when its type is wrong, so fromMap
 * yields either a whole session or an exception. Durations are computed from the login and logout
 * times at the moment of asking.
 */
#include "app/models/employee_session.h"

#include "app/models/present_field.h"

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Never returns, which is why the readers can go on to use the value after the type check without
// an else branch.
[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw EmployeeSessionError(std::string("EmployeeSession: ") + key + " is not " + expected);
}

qint64 integerOr(const Map& data, const char* key, qint64 fallback)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return fallback;
    }
    if (!value->isInteger()) {
        wrongType(key, "an integer");
    }
    return value->asInteger();
}

std::optional<QString> stringOf(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isString()) {
        wrongType(key, "a string");
    }
    return QString::fromStdString(value->asString());
}

bool booleanOr(const Map& data, const char* key, bool fallback)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return fallback;
    }
    if (!value->isBoolean()) {
        wrongType(key, "a boolean");
    }
    return value->asBool();
}

} // namespace

std::optional<qint64> EmployeeSession::sessionDurationMs(qint64 nowMs) const
{
    // A logout time wins over the active flag: login 1,000 and logout 4,000 give 3,000 whatever
    // isActive and nowMs say.
    if (logoutTimeMs) {
        return *logoutTimeMs - loginTimeMs;
    }
    if (isActive) {
        return nowMs - loginTimeMs;
    }
    return std::nullopt;
}

EmployeeSession EmployeeSession::fromMap(const Map& data)
{
    EmployeeSession session;
    session.memberId = stringOf(data, "memberId").value_or(QString());
    session.loginTimeMs = integerOr(data, "loginTime", 0);
    // The results of these two calls are dropped on purpose: they run only for the type check, so
    // a document with a wrongly typed created or updated is still refused.
    integerOr(data, "created", 0);
    integerOr(data, "updated", 0);
    // The presence test keeps a missing logout apart from a logout at 0; integerOr alone would
    // turn both into 0 and close the session.
    if (presentField(data, "logoutTime")) {
        session.logoutTimeMs = integerOr(data, "logoutTime", 0);
    }
    session.isActive = booleanOr(data, "isActive", false);
    session.locationId = stringOf(data, "locationId");
    session.locationName = stringOf(data, "locationName");
    booleanOr(data, "allTasksCompleted", false);
    // Checked but not kept, and looser than the time fields, since any number passes. The
    // session's length comes from its times instead.
    if (const Value* duration = presentField(data, "durationMs"); duration && !duration->isNumber()) {
        wrongType("durationMs", "a number");
    }
    return session;
}

qint64 workedTimeMs(const std::vector<EmployeeSession>& sessions, qint64 nowMs)
{
    qint64 total = 0;
    for (const EmployeeSession& session : sessions) {
        // A closed session without a logout time has no known length and adds nothing to the
        // total.
        total += session.sessionDurationMs(nowMs).value_or(0);
    }
    return total;
}

} // namespace merovin
