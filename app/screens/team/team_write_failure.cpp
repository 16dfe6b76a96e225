/*
 * Awaits a team write and turns a thrown std::exception into text, so callers test a value; other
 * exception types pass through.
 */
#include "app/screens/team/team_write_failure.h"

#include "app/utils/friendly_error.h"
#include "platform/async/scope_link.h"

#include <exception>

namespace merovin {

QCoro::Task<std::optional<QString>> teamWriteFailure(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
        co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return friendlyErrorMessage(error);
    }
}

} // namespace merovin
