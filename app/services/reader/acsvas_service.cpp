#include "app/services/reader/acsvas_service.h"

#include "app/log/log_categories.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

namespace {

KestruneCliBridge* installedBridge = nullptr;
std::shared_ptr<Preferences> installedPreferences;
std::optional<Json> appleConfig;

void trace(const QString& line)
{
    qCDebug(lcVas).noquote() << line;
}

QString failureText()
{
    return exceptionText(std::current_exception());
}

UnifiedVasResult mapResult(const KestruneCliResult& r)
{
    UnifiedVasResult result;
    if (r.ok) {
        result.success = true;
        result.platform = r.walletType.value_or(QStringLiteral("unknown"));
        result.payload = r.payload;
        if (r.records) {
            for (const Json& record : *r.records) {
                result.records.push_back(GoogleVasRecord::fromMap(record));
            }
        }
        if (r.walletType == QStringLiteral("physical")) {
            result.uid = r.payload;
        }
        result.atr = r.atr;
        result.isPhone = r.isPhone;
        return result;
    }
    if (r.error == QStringLiteral("restarting") || r.error == QStringLiteral("cooldown")) {
        return UnifiedVasResult::failure(r.error->toUpper(), r.message.value_or(QString()));
    }
    result.platform = r.walletType.value_or(QStringLiteral("unknown"));
    result.payload = r.message;
    result.atr = r.atr;
    if (r.isUserIntervention()) {
        result.error = QStringLiteral("USER_INTERVENTION");
    } else if (r.isTimeout()) {
        result.error = QStringLiteral("TIMEOUT");
    } else if (r.isNoReader()) {
        result.error = QStringLiteral("NO_READER");
    } else if (r.isNoCard()) {
        result.error = QStringLiteral("NO_CARD");
    } else if (r.isCardReadFailed()) {
        result.error = QStringLiteral("CARD_READ_FAILED");
    } else if (r.isCardParked()) {
        result.error = QStringLiteral("CARD_PARKED");
    } else if (r.error) {
        result.error = r.error;
    } else {
        result.error = QStringLiteral("UNKNOWN_ERROR");
    }
    return result;
}

} // namespace

std::function<QCoro::Task<bool>()> ACSVasService::onFullReconfigure;

KestruneCliBridge& ACSVasService::bridge()
{
    return installedBridge ? *installedBridge : KestruneCliBridge::instance();
}

void ACSVasService::setBridge(KestruneCliBridge* bridge)
{
    installedBridge = bridge;
}

std::shared_ptr<Preferences> ACSVasService::preferences()
{
    return installedPreferences ? installedPreferences : PreferencesStore::openNow();
}

void ACSVasService::setPreferences(std::shared_ptr<Preferences> preferences)
{
    installedPreferences = std::move(preferences);
}

const std::optional<Json>& ACSVasService::cachedAppleConfig()
{
    return appleConfig;
}

QCoro::Task<bool> ACSVasService::initialize()
{
    co_return co_await ensureBridgeReady();
}

QCoro::Task<bool> ACSVasService::ensureBridgeReady(bool forFeedback)
{
    try {
        co_return co_await bridge().ensureReady(forFeedback);
    } catch (const std::exception&) {
        trace(QStringLiteral("ensureBridgeReady error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<UnifiedVasResult> ACSVasService::detectAndGetData()
{
    try {
        KestruneCliBridge& cli = bridge();
        for (int wait = 0; cli.commandInProgress(); ++wait) {
            if (wait == 15) {
                co_return UnifiedVasResult::failure(QStringLiteral("BUSY"),
                                                    QStringLiteral("Bridge is busy with another command"));
            }
            co_await Clock::instance().sleep(100);
        }
        if (!cli.isInitialized()) {
            const bool ready = co_await ensureBridgeReady();
            if (!ready) {
                co_return UnifiedVasResult::failure(QStringLiteral("CLI_NOT_INITIALIZED"),
                                                    QStringLiteral("Failed to initialize CLI bridge"));
            }
        }
        if (cli.needsReconfiguration()) {
            bool configured = false;
            if (cachedGoogleConfig() || !onFullReconfigure) {
                configured = co_await reconfigureAfterRestart();
            } else {
                auto reconfigure = onFullReconfigure;
                configured = co_await reconfigure();
            }
            if (configured) {
                cli.clearReconfigurationFlag();
            }
        }
        const KestruneCliResult read = co_await cli.readPass();
        co_return mapResult(read);
    } catch (const std::exception&) {
        co_return UnifiedVasResult::failure(QStringLiteral("CLI_ERROR"), failureText());
    }
}

QCoro::Task<QStringList> ACSVasService::listReaders()
{
    try {
        if (!bridge().isInitialized()) {
            const bool ready = co_await ensureBridgeReady();
            if (!ready) {
                trace(QStringLiteral("listReaders: Failed to initialize CLI bridge"));
                co_return QStringList();
            }
        }
        co_return co_await bridge().listReaders();
    } catch (const std::exception&) {
        trace(QStringLiteral("listReaders error: ") + failureText());
        co_return QStringList();
    }
}

QCoro::Task<bool> ACSVasService::checkReaderHealth()
{
    try {
        if (!bridge().isInitialized()) {
            co_return false;
        }
        co_return co_await bridge().checkReaderHealth();
    } catch (const std::exception&) {
        trace(QStringLiteral("checkReaderHealth error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<bool> ACSVasService::refreshVas()
{
    try {
        if (!bridge().isInitialized()) {
            co_return false;
        }
        const bool refreshed = co_await bridge().refresh();
        if (!refreshed) {
            co_return false;
        }
        co_return co_await reconfigureAfterRefresh();
    } catch (const std::exception&) {
        trace(QStringLiteral("refreshVas error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<> ACSVasService::abort()
{
    try {
        co_await bridge().abort();
    } catch (const std::exception&) {
        trace(QStringLiteral("abortAppleVas error: ") + failureText());
    }
}

namespace {

enum class Feedback { success, error, warning, buzzerOff };

QCoro::Task<bool> sendFeedback(Feedback kind, const char* name)
{
    try {
        const bool ready = co_await ACSVasService::ensureBridgeReady(true);
        if (!ready) {
            co_return false;
        }
        KestruneCliBridge& cli = ACSVasService::bridge();
        bool sent = false;
        switch (kind) {
        case Feedback::success:
            sent = co_await cli.feedbackSuccess();
            break;
        case Feedback::error:
            sent = co_await cli.feedbackError();
            break;
        case Feedback::warning:
            sent = co_await cli.feedbackWarning();
            break;
        case Feedback::buzzerOff:
            sent = co_await cli.configureBuzzer();
            break;
        }
        co_return sent;
    } catch (const std::exception&) {
        trace(QStringLiteral("%1 (CLI) error: ").arg(QLatin1String(name)) + failureText());
        co_return false;
    }
}

} // namespace

QCoro::Task<bool> ACSVasService::playValidBeep()
{
    co_return co_await sendFeedback(Feedback::success, "playValidBeep");
}

QCoro::Task<bool> ACSVasService::playInvalidBeep()
{
    co_return co_await sendFeedback(Feedback::error, "playInvalidBeep");
}

QCoro::Task<bool> ACSVasService::playWarningBeep()
{
    co_return co_await sendFeedback(Feedback::warning, "playWarningBeep");
}

QCoro::Task<bool> ACSVasService::disableAutoBeep()
{
    co_return co_await sendFeedback(Feedback::buzzerOff, "disableAutoBeep");
}

QCoro::Task<bool> ACSVasService::resetLed()
{
    try {
        if (!bridge().isInitialized()) {
            co_return false;
        }
        co_return co_await bridge().resetLed();
    } catch (const std::exception&) {
        trace(QStringLiteral("resetLed (CLI) error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<bool> ACSVasService::cancelFeedback()
{
    try {
        co_return co_await bridge().cancelFeedback();
    } catch (const std::exception&) {
        trace(QStringLiteral("cancelFeedback (CLI) error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<bool> ACSVasService::playConnectionFeedback()
{
    try {
        const bool ready = co_await ensureBridgeReady(true);
        if (!ready) {
            co_return false;
        }
        co_await bridge().setLed(2);
        co_await bridge().beep();
        co_await Clock::instance().sleep(500);
        co_await bridge().setLed(0);
        co_return true;
    } catch (const std::exception&) {
        trace(QStringLiteral("playConnectionFeedback (CLI) error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<bool> ACSVasService::configureAppleVas(QString passTypeIdentifier,
                                                   std::optional<QString> passTypeIdentifier2, QString privateKeyPem,
                                                   std::optional<QString> privateKeyPem2, int terminalMode,
                                                   int terminalType, std::optional<QString> merchantUrl,
                                                   std::optional<QString> merchantUrl2)
{
    try {
        Json config = Json::object();
        config["privateKeyPEM"] = privateKeyPem.toStdString();
        config["passTypeIdentifier"] = passTypeIdentifier.toStdString();
        if (privateKeyPem2) {
            config["privateKeyPEM2"] = privateKeyPem2->toStdString();
        }
        if (passTypeIdentifier2) {
            config["passTypeIdentifier2"] = passTypeIdentifier2->toStdString();
        }
        if (merchantUrl) {
            config["merchantURL"] = merchantUrl->toStdString();
        }
        if (merchantUrl2) {
            config["merchantURL2"] = merchantUrl2->toStdString();
        }
        config["terminalMode"] = terminalMode;
        config["terminalType"] = terminalType;
        appleConfig = config;
        const bool ready = co_await ensureBridgeReady();
        if (!ready) {
            trace(QStringLiteral("configureAppleVas: Failed to initialize CLI bridge"));
            co_return false;
        }
        const std::optional<QString> secondKey = passTypeIdentifier2 ? privateKeyPem2 : std::nullopt;
        QCoro::Task<bool> configuring =
            bridge().configureApple(passTypeIdentifier, passTypeIdentifier2, privateKeyPem, secondKey);
        const bool configured = co_await std::move(configuring);
        co_return configured;
    } catch (const std::exception&) {
        trace(QStringLiteral("configureAppleVas (CLI) error: ") + failureText());
        co_return false;
    }
}

} // namespace merovin
