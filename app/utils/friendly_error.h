#pragma once

#include "app/utils/failure_kind.h"

#include <QString>
#include <exception>
#include <optional>

namespace merovin {

class AppLocalizations;
struct ErrorCode;

// The catalogue text of a failure code, none when no rule names it. The rules, one per code: the sign-in
// codes their own texts (another sign-in code the generic text), an unreachable service the network text, a
// refusal of the signed-in role the refusal text.
std::optional<QString> failureCodeText(const ErrorCode& code, const AppLocalizations& texts);

// The catalogue text of a kind of failure, for a failure that has no text of its own.
QString failureKindText(FailureKind kind, const AppLocalizations& texts);

// A text form trimmed, without "Exception: " (the trimmed form when nothing else is left).
QString friendlyErrorMessage(const QString& textForm);

// The text shown to the user for a failure: the text of its code (failureCodeText), else the user's text it
// carries (as the text form above), else, when its kind is not its code's own, the text of the failure it
// wraps, else the text of its kind. Never the developer's message. Without a catalogue, the current
// application locale's.
QString friendlyErrorMessage(const std::exception& error);
QString friendlyErrorMessage(const std::exception& error, const AppLocalizations& texts);
QString friendlyErrorMessage(std::exception_ptr error);

} // namespace merovin
