/*
 * Builds the error's code and message from the HTTP status and the server's optional code.
 */
#include "app/services/terminals/terminal_api_exception.h"

namespace merovin {

// The base is initialised before the members, so it reads `error` and `code` before they are moved
// from. Status 404 without a server code gives the code status-404.
TerminalApiException::TerminalApiException(int status, QString error, std::optional<QString> code)
    : Error({"terminal_api", code ? code->toStdString() : "status-" + std::to_string(status)},
            "TerminalApiException(" + std::to_string(status) + "): " + error.toStdString()),
      status_(status), error_(std::move(error)), code_(std::move(code))
{
}

} // namespace merovin
