/*
 * Turns failures of the document store into FirestoreError values, from an HTTP answer, a network
 * failure or a timeout. An answer's code comes from the JSON body's status where there is one and
 * from the HTTP status otherwise. Either way it ends as lower-case text with dashes, which the
 * constructor matches against one table to get the enum value callers branch on.
 */
#include "platform/firebase/firestore/firestore_error.h"

#include "platform/http/http_message.h"
#include "platform/json/json.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace merovin::firestore {

namespace {

// Read in both directions, so a new enumerator needs a row here: without one its text reads as
// `other` and its value as "unknown".
constexpr std::pair<FirestoreErrorCode, std::string_view> kCodeTexts[] = {
    {FirestoreErrorCode::cancelled, "cancelled"},
    {FirestoreErrorCode::notFound, "not-found"},
    {FirestoreErrorCode::permissionDenied, "permission-denied"},
    {FirestoreErrorCode::failedPrecondition, "failed-precondition"},
    {FirestoreErrorCode::unavailable, "unavailable"},
    {FirestoreErrorCode::deadlineExceeded, "deadline-exceeded"},
};

} // namespace

FirestoreErrorCode firestoreErrorCode(std::string_view code)
{
    for (const auto& [value, text] : kCodeTexts) {
        if (text == code) {
            return value;
        }
    }
    return FirestoreErrorCode::other;
}

std::string firestoreErrorCodeText(FirestoreErrorCode code)
{
    for (const auto& [value, text] : kCodeTexts) {
        if (value == code) {
            return std::string(text);
        }
    }
    return "unknown";
}

// The base and the prefix copy `code` before it is moved into code_. errorCode_ is then worked out
// from code_, which relies on code_ being declared first.
FirestoreError::FirestoreError(std::string code, std::string message)
    : Error({"cloud_firestore", code}, "[cloud_firestore/" + code + "] " + message), code_(std::move(code)),
      errorCode_(firestoreErrorCode(code_)), message_(std::move(message))
{
}

// Goes through the text, so `other` ends with the code "unknown", which maps back to `other`.
FirestoreError::FirestoreError(FirestoreErrorCode code, std::string message)
    : FirestoreError(firestoreErrorCodeText(code), std::move(message))
{
}

std::string codeFromStatus(const std::string& status)
{
    std::string code = status;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
    return code;
}

std::string codeFromHttpStatus(int status)
{
    switch (status) {
    case 400:
        return "invalid-argument";
    case 401:
        return "unauthenticated";
    case 403:
        return "permission-denied";
    case 404:
        return "not-found";
    case 409:
        return "aborted";
    case 412:
        return "failed-precondition";
    case 429:
        return "resource-exhausted";
    case 499:
        return "cancelled";
    case 501:
        return "unimplemented";
    case 503:
        return "unavailable";
    case 504:
        return "deadline-exceeded";
    default:
        // 500 and 502 give "internal", which isOffline() does not count as offline, unlike 503 and
        // 504; 418 gives "unknown".
        return status >= 500 ? "internal" : "unknown";
    }
}

FirestoreError FirestoreError::fromResponse(const HttpResponse& response)
{
    std::string status;
    std::string message;
    if (auto body = parseJson(response.body)) {
        // runQuery and batchGet answer an array whose element carries the error.
        const Json* error = nullptr;
        if (body->is_array() && !body->empty() && (*body)[0].is_object()) {
            error = jsonObject((*body)[0], "error");
        } else if (body->is_object()) {
            error = jsonObject(*body, "error");
        }
        if (error) {
            status = jsonString(*error, "status", "");
            message = jsonString(*error, "message", "");
        }
    }
    // The body's status is more exact than the HTTP one: a 400 with FAILED_PRECONDITION becomes
    // "failed-precondition", not "invalid-argument". A body that isn't JSON leaves `status` empty.
    std::string code = status.empty() ? codeFromHttpStatus(response.status) : codeFromStatus(status);
    if (message.empty()) {
        message = "The request failed with HTTP status " + std::to_string(response.status) + ".";
    }
    // Runs after the default message is filled in, so a 403 with an empty body reads
    // "PERMISSION_DENIED: The request failed with HTTP status 403."
    if (firestoreErrorCode(code) == FirestoreErrorCode::permissionDenied &&
        message.find("PERMISSION_DENIED") == std::string::npos) {
        message = "PERMISSION_DENIED: " + message;
    }
    return FirestoreError(std::move(code), std::move(message));
}

FirestoreError FirestoreError::network(const std::string& detail)
{
    return FirestoreError(FirestoreErrorCode::unavailable,
                          "Could not reach the server, the network or the service is unavailable" +
                              (detail.empty() ? std::string(".") : ": " + detail));
}

FirestoreError FirestoreError::timeout()
{
    return FirestoreError(FirestoreErrorCode::deadlineExceeded,
                          "The server did not answer in time; check the network connection.");
}

} // namespace merovin::firestore
