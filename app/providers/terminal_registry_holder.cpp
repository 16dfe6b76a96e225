/*
 * Loads the unclaimed controllers and runs the registry's changes, each through a terminal service
 * fetched from the source at that moment. The load lets its failures out to the base holder, while
 * create(), update() and remove() share change(), which turns a failure into the returned text.
 */
#include "app/providers/terminal_registry_holder.h"

#include "app/services/terminals/terminal_api_exception.h"
#include "app/services/terminals/terminal_service.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"

#include <functional>
#include <memory>

namespace merovin {

namespace {

std::shared_ptr<TerminalService> serviceOf(const TerminalServiceSource& services)
{
    std::shared_ptr<TerminalService> terminals = services ? services() : nullptr;
    // A missing source and a source that answers null end alike, in an Error, so callers get a
    // usable pointer or none at all.
    if (!terminals) {
        throw Error({"terminal_api", "no-session"}, "no terminal service");
    }
    return terminals;
}

QCoro::Task<std::vector<DiscoveredDevice>> readDiscovered(TerminalServiceSource services)
{
    // The shared pointer stays in the coroutine's frame, so the service lives until its answer is
    // there.
    const std::shared_ptr<TerminalService> terminals = serviceOf(services);
    QCoro::Task<std::vector<DiscoveredDevice>> asking = terminals->discovered();
    std::vector<DiscoveredDevice> devices = co_await std::move(asking);
    co_return devices;
}

// Runs one change of the registry and hands its failure back as text.
QCoro::Task<std::optional<QString>> change(TerminalServiceSource services,
                                           std::function<QCoro::Task<>(TerminalService&)> action)
{
    // The service is fetched inside the try, so a missing session comes back as text like a failed
    // request.
    try {
        const std::shared_ptr<TerminalService> terminals = serviceOf(services);
        QCoro::Task<> acting = action(*terminals);
        co_await std::move(acting);
        // None means success; callers must not read it as an unknown result.
        co_return std::nullopt;
    } catch (const TerminalApiException& refused) {
        // Handlers are tried in order, so the API's own refusal text is used before the general
        // friendly one.
        co_return refused.error();
    } catch (const std::exception& error) {
        co_return friendlyErrorMessage(error);
    }
}

} // namespace

// The base is built before services_, so the lambda copies the source before the member's
// initializer moves it away.
TerminalRegistryHolder::TerminalRegistryHolder(TerminalServiceSource services, QObject* parent)
    : OneShotHolderOf<std::vector<DiscoveredDevice>>(
          QStringLiteral("TerminalRegistryHolder"), [services] { return readDiscovered(services); }, parent),
      services_(std::move(services))
{
}

QCoro::Task<std::optional<QString>> TerminalRegistryHolder::create(TerminalDraft draft)
{
    return change(services_, [draft](TerminalService& terminals) {
        return terminals.create(draft.kind, draft.serialNumber, draft.locationId, draft.label, draft.doorNumber);
    });
}

QCoro::Task<std::optional<QString>> TerminalRegistryHolder::update(QString terminalId, QString label,
                                                                   QString locationId)
{
    return change(services_, [terminalId, label, locationId](TerminalService& terminals) {
        return terminals.update(terminalId, label, locationId);
    });
}

QCoro::Task<std::optional<QString>> TerminalRegistryHolder::remove(QString terminalId)
{
    return change(services_, [terminalId](TerminalService& terminals) { return terminals.remove(terminalId); });
}

} // namespace merovin
