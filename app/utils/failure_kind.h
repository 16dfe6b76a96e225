#pragma once

#include <exception>

namespace merovin {

struct ErrorCode;

// How callers treat a failure, from its code: the service could not be reached (network down, server
// unreachable or a store that did not answer in time), an operation that did not end in time, the service
// refused the caller, the thing asked for is not there, data that could not be read, or anything else.
enum class FailureKind { other, unreachable, timedOut, permissionDenied, notFound, invalidData };

// The kind one code names; `other` for a code no rule names.
FailureKind failureKindOf(const ErrorCode& code);

// The kind of a caught failure: its code's (an HTTP answer's by its status), else the kind of the failure it
// wraps; `other` for a foreign exception.
FailureKind failureKind(const std::exception& error);

} // namespace merovin
