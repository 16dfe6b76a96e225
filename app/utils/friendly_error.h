#pragma once

#include <QString>
#include <exception>

namespace merovin {

// The text shown to the user for an error without a dedicated message: the localised network-error
// text for a cloud error that says the server could not be reached (FirestoreError::isOffline), else the
// error's own text, trimmed, without "Exception: ".
QString friendlyErrorMessage(const QString& textForm);
QString friendlyErrorMessage(const std::exception& error);
QString friendlyErrorMessage(std::exception_ptr error);

} // namespace merovin
