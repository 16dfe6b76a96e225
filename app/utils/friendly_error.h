#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace merovin {

// The text shown to the user for an error without a dedicated message: the localised network-error
// text for a cloud error coded "unavailable" or "deadline-exceeded", else the error's own text without
// "Exception: ".
QString friendlyErrorMessage(const QString& textForm, const std::optional<QString>& cloudErrorCode = std::nullopt);
QString friendlyErrorMessage(const std::exception& error);
QString friendlyErrorMessage(std::exception_ptr error);

} // namespace merovin
