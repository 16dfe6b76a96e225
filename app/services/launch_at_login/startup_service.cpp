#include "app/services/launch_at_login/startup_service.h"

#include "app/config/package_identity.h"
#include "app/log/log_categories.h"
#include "app/services/launch_at_login/run_entry_store.h"
#include "platform/async/completion.h"
#include "platform/channel/method_channel.h"

#include <QCoreApplication>
#include <QDebug>

namespace merovin {

namespace {

ChannelMessenger*& messengerSlot()
{
    static ChannelMessenger* messenger = nullptr;
    return messenger;
}

StartupService::Hooks defaultHooks()
{
    StartupService::Hooks hooks;
    hooks.isPackaged = [] { return PackageIdentity::isPackaged(); };
    hooks.runEntries = [] { return makePlatformRunEntryStore(); };
    hooks.executablePath = [] { return QCoreApplication::applicationFilePath(); };
    return hooks;
}

constexpr const char* kChannel = "merovin/startup_task";

} // namespace

StartupService::Hooks& StartupService::hooks()
{
    static Hooks hooks = defaultHooks();
    return hooks;
}

void StartupService::resetHooks()
{
    hooks() = defaultHooks();
}

void StartupService::setMessenger(ChannelMessenger* messenger)
{
    messengerSlot() = messenger;
}

QCoro::Task<StartupState> StartupService::invoke(QString method)
{
    ChannelMessenger* messenger = messengerSlot();
    if (!messenger) {
        qCInfo(lcStartup).noquote() << QStringLiteral("StartupTask channel missing (") + method + QLatin1Char(')');
        co_return StartupState::unavailable;
    }
    MethodChannel channel(*messenger, kChannel);
    Completion<MethodResponse> answered;
    channel.invokeMethod(method.toStdString(), nullptr,
                         [answered](MethodResponse response) mutable { answered.complete(std::move(response)); });
    const MethodResponse response = co_await answered.wait();
    if (response.kind == MethodResponse::Kind::notImplemented) {
        qCInfo(lcStartup).noquote() << QStringLiteral("StartupTask channel missing (") + method + QLatin1Char(')');
        co_return StartupState::unavailable;
    }
    if (response.kind == MethodResponse::Kind::error) {
        qCInfo(lcStartup).noquote() << QStringLiteral("StartupTask ") + method + QStringLiteral(" failed: ") +
                                           QString::fromStdString(response.errorCode);
        co_return StartupState::unavailable;
    }
    const std::optional<QString> answer =
        response.value.is_string() ? std::optional<QString>(QString::fromStdString(response.value.get<std::string>()))
                                   : std::nullopt;
    qCInfo(lcStartup).noquote() << QStringLiteral("StartupTask ") + method + QStringLiteral(" -> ") +
                                       answer.value_or(QStringLiteral("null"));
    co_return parseStartupState(answer);
}

QCoro::Task<StartupState> StartupService::state()
{
    if (hooks().isPackaged()) {
        co_return co_await invoke(QStringLiteral("getState"));
    }
    const bool enabled = co_await isStartupEnabled();
    co_return enabled ? StartupState::enabled : StartupState::disabled;
}

QCoro::Task<bool> StartupService::isStartupEnabled()
{
    if (hooks().isPackaged()) {
        const StartupState now = co_await state();
        co_return now == StartupState::enabled;
    }
    try {
        co_return hooks().runEntries()->isPresent();
    } catch (const std::exception& error) {
        qCDebug(lcStartup) << "Error checking startup status:" << error.what();
        co_return false;
    }
}

QCoro::Task<StartupState> StartupService::requestEnable()
{
    if (hooks().isPackaged()) {
        co_return co_await invoke(QStringLiteral("requestEnable"));
    }
    const bool enabled = co_await enableStartup();
    co_return enabled ? StartupState::enabled : StartupState::disabled;
}

QCoro::Task<bool> StartupService::enableStartup()
{
    if (hooks().isPackaged()) {
        const StartupState after = co_await requestEnable();
        co_return after == StartupState::enabled;
    }
    QString error;
    try {
        if (hooks().runEntries()->write(hooks().executablePath(), error)) {
            qCDebug(lcStartup) << "Successfully registered app to start on Windows startup";
            co_return true;
        }
        qCDebug(lcStartup).noquote() << "Failed to register startup. Error:" << error;
    } catch (const std::exception& failure) {
        qCDebug(lcStartup) << "Error enabling startup:" << failure.what();
    }
    co_return false;
}

QCoro::Task<StartupState> StartupService::disable()
{
    if (hooks().isPackaged()) {
        co_return co_await invoke(QStringLiteral("disable"));
    }
    co_await disableStartup();
    const bool enabled = co_await isStartupEnabled();
    co_return enabled ? StartupState::enabled : StartupState::disabled;
}

QCoro::Task<bool> StartupService::disableStartup()
{
    if (hooks().isPackaged()) {
        const StartupState after = co_await disable();
        co_return after != StartupState::enabled&& after != StartupState::unavailable;
    }
    QString error;
    try {
        if (hooks().runEntries()->remove(error)) {
            qCDebug(lcStartup) << "Successfully removed app from Windows startup";
            co_return true;
        }
        qCDebug(lcStartup).noquote() << "Failed to remove startup. Error:" << error;
    } catch (const std::exception& failure) {
        qCDebug(lcStartup) << "Error disabling startup:" << failure.what();
    }
    co_return false;
}

QCoro::Task<bool> StartupService::toggleStartup(bool on)
{
    if (on) {
        co_return co_await enableStartup();
    }
    co_return co_await disableStartup();
}

} // namespace merovin
