/*
 * Turns one door-open request into a message for the user and an ok flag. It awaits the service
 * call and maps normal completion, or the kind of exception, to a text, so the caller awaits one
 * value.
 */
#include "app/providers/door_open_command.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/terminals/terminal_api_exception.h"
#include "app/services/terminals/terminal_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"

namespace merovin {

QCoro::Task<DoorOpenOutcome> sendOpenDoor(std::shared_ptr<TerminalService> service, Terminal terminal)
{
    // Looked up at each use, so the text follows the locale in force when the answer comes, not
    // when the command was sent.
    const auto texts = [] { return lookupAppLocalizations(AppL10n::locale()); };
    try {
        QCoro::Task<> opening = service->openDoor(terminal.locationId, terminal.serialNumber, terminal.doorNumber);
        co_await std::move(opening);
        co_return DoorOpenOutcome{texts()->terminalOpenQueued(), true};
    } catch (const TerminalApiException& refused) {
        co_return DoorOpenOutcome{refused.error(), false};
    } catch (const TimeoutError&) {
        // The command may have reached the door: a late answer leaves the result open.
        co_return DoorOpenOutcome{texts()->doorOpenResultUnknown(), false};
    } catch (const std::exception& error) {
        // An unreachable server counts like the timeout above: the door may have opened, so the
        // text leaves the result open.
        if (failureKind(error) == FailureKind::unreachable) {
            co_return DoorOpenOutcome{texts()->doorOpenResultUnknown(), false};
        }
        co_return DoorOpenOutcome{friendlyErrorMessage(error), false};
    }
}

} // namespace merovin
