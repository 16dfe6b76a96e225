#include "platform/errors/error.h"

#include <utility>

namespace merovin {

Error::Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(std::move(code))
{
}

const ErrorCode* failureCodeOf(const std::exception& error)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    return own ? &own->failureCode() : nullptr;
}

} // namespace merovin
