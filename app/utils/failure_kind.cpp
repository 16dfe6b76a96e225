/*
 * Sorts failures into a few kinds that callers can act on. A code is looked up in a table by
 * family and value, then judged by its wording. For a whole exception, an HTTP status and then the
 * wrapped cause are consulted, each only while the kind is still `other`. The outermost failure
 * with a known kind therefore decides.
 */
#include "app/utils/failure_kind.h"

#include "platform/errors/error.h"
#include "platform/http/http_error.h"

#include <string_view>

namespace merovin {

namespace {

struct KindRule {
    std::string_view family;
    std::string_view code; // empty: every code of the family that no other rule names
    FailureKind kind;
};

// Both family and code must match exactly, and no pair occurs twice, so the order of rows does not
// matter. A Firestore deadline counts as unreachable, not as timedOut.
constexpr KindRule kKindRules[] = {
    {"auth", "network-request-failed", FailureKind::unreachable},
    {"cloud_firestore", "unavailable", FailureKind::unreachable},
    {"cloud_firestore", "deadline-exceeded", FailureKind::unreachable},
    {"firebase_auth", "network-request-failed", FailureKind::unreachable},
    {"firebase_storage", "retry-limit-exceeded", FailureKind::unreachable},
    {"http", "network", FailureKind::unreachable},
    {"search", "network", FailureKind::unreachable},
    {"async", "timeout", FailureKind::timedOut},
    {"startup", "firebase-timeout", FailureKind::timedOut},
    {"updates", "download-timeout", FailureKind::timedOut},
    {"cloud_firestore", "permission-denied", FailureKind::permissionDenied},
    {"firebase_storage", "unauthorized", FailureKind::permissionDenied},
    {"loyalty", "permission-denied", FailureKind::permissionDenied},
    {"cloud_firestore", "not-found", FailureKind::notFound},
    {"firebase_storage", "object-not-found", FailureKind::notFound},
    {"passes", "plan-not-found", FailureKind::notFound},
    {"staff_sessions", "employee-not-found", FailureKind::notFound},
    {"templates", "not-found", FailureKind::notFound},
    {"user_data", "profile-not-found", FailureKind::notFound},
    {"cloud_firestore", "wire-format", FailureKind::invalidData},
    {"http", "decode", FailureKind::invalidData},
};

// Codes that say the data read could not be understood, by their own words.
bool namesUnreadableData(std::string_view value)
{
    // The hyphen matters: "date-format" matches, "reformat" does not.
    return value == "malformed" || value.starts_with("malformed-") || value == "format" || value.ends_with("-format") ||
           value == "type-error" || value == "unencodable";
}

FailureKind kindOfStatus(int status)
{
    switch (status) {
    case 403:
        return FailureKind::permissionDenied;
    case 404:
        return FailureKind::notFound;
    case 408:
    case 504:
        return FailureKind::timedOut;
    default:
        return FailureKind::other;
    }
}

} // namespace

FailureKind failureKindOf(const ErrorCode& code)
{
    for (const KindRule& rule : kKindRules) {
        if (rule.family == code.family && rule.code == code.value) {
            return rule.kind;
        }
    }
    // The wording is judged whatever the family, so a new "malformed-..." code needs no row.
    return namesUnreadableData(code.value) ? FailureKind::invalidData : FailureKind::other;
}

FailureKind failureKind(const std::exception& error)
{
    // Without a code the result is `other` at once, and no cause is looked at.
    const ErrorCode* code = failureCodeOf(error);
    if (!code) {
        return FailureKind::other;
    }
    FailureKind kind = failureKindOf(*code);
    // The status only fills a gap: an HttpError coded "network" stays unreachable whatever its
    // status.
    if (const auto* http = dynamic_cast<const HttpError*>(&error); kind == FailureKind::other && http) {
        kind = kindOfStatus(http->status());
    }
    const std::exception_ptr cause = failureCauseOf(error);
    if (kind != FailureKind::other || !cause) {
        return kind;
    }
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& inner) {
        // Recursion walks down the chain of causes until one has a known kind, carries no code or
        // wraps nothing further.
        return failureKind(inner);
    }
}

} // namespace merovin
