#pragma once

#include <QString>
#include <exception>

namespace merovin {

// The message of a caught error: what() of a std::exception, else `fallback`.
QString exceptionText(std::exception_ptr error, const QString& fallback = QStringLiteral("unknown error"));

} // namespace merovin
