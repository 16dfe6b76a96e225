#include "platform/errors/error.h"

#include <utility>

namespace merovin {

Error::Error(ErrorCode code, const std::string& message, std::exception_ptr cause)
    : std::runtime_error(message), code_(std::move(code)), cause_(std::move(cause))
{
}

Error::Error(ErrorCode code, UserText shown, std::exception_ptr cause)
    : std::runtime_error(shown.text), code_(std::move(code)), userText_(std::move(shown.text)), cause_(std::move(cause))
{
}

const ErrorCode* failureCodeOf(const std::exception& error)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    return own ? &own->failureCode() : nullptr;
}

std::exception_ptr failureCauseOf(const std::exception& error)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    return own ? own->cause() : nullptr;
}

} // namespace merovin
