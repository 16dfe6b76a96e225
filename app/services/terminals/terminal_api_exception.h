#pragma once

#include "platform/errors/error.h"

#include <QString>
#include <optional>

namespace merovin {

// A refused terminal API call: the HTTP status (401 when nobody is signed in), the text for the user and the
// server's machine code when it gave one. what() is "TerminalApiException(<status>): <error>".
class TerminalApiException : public Error {
public:
    TerminalApiException(int status, QString error, std::optional<QString> code = std::nullopt);

    int status() const { return status_; }
    const QString& error() const { return error_; }
    const std::optional<QString>& code() const { return code_; }

private:
    int status_;
    QString error_;
    std::optional<QString> code_;
};

} // namespace merovin
