#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace merovin {

class AppLocalizations;
struct ErrorCode;

// How callers treat a failure, from its code: the service could not be reached (network down, server
// unreachable or not answering in time), the service refused the caller, or anything else.
enum class FailureKind { other, unreachable, permissionDenied };
FailureKind failureKind(const std::exception& error);

// The catalogue text of a failure code, none when no rule names it. The rules, one per code: the sign-in
// codes their own texts (another sign-in code the generic text), an unreachable service the network text, a
// refusal of the signed-in role the refusal text.
std::optional<QString> failureCodeText(const ErrorCode& code, const AppLocalizations& texts);

// The text shown to the user for a failure: the text of its code (failureCodeText), else the error's own
// text, trimmed, without "Exception: ". Without a catalogue, the current application locale's.
QString friendlyErrorMessage(const QString& textForm);
QString friendlyErrorMessage(const std::exception& error);
QString friendlyErrorMessage(const std::exception& error, const AppLocalizations& texts);
QString friendlyErrorMessage(std::exception_ptr error);

} // namespace merovin
