// The Google Smart Tap half of the wallet read facade: parameters, the long-term key and its write record.
#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

namespace {

std::optional<Json> googleCache;
std::optional<QString> keySource;

void trace(const QString& line)
{
    qCDebug(lcVas).noquote() << line;
}

QString failureText()
{
    return exceptionText(std::current_exception());
}

QString ltpkFingerprint(qint64 collectorId, qint64 keyVersion, const QString& encryptedLtpk)
{
    return QString::number(collectorId) + QLatin1Char('/') + QString::number(keyVersion) + QLatin1Char('/') +
           encryptedLtpk;
}

std::optional<Json> writtenState()
{
    try {
        const auto text = ACSVasService::preferences()->getString(ACSVasService::kLtpkWrittenStateKey);
        if (!text) {
            return std::nullopt;
        }
        auto parsed = parseJson(text->toStdString());
        if (!parsed || !parsed->is_object()) {
            return std::nullopt;
        }
        return parsed;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isLtpkAlreadyWritten(qint64 collectorId, qint64 keyVersion, const QString& encryptedLtpk)
{
    const auto state = writtenState();
    return state && jsonInt(*state, "collectorId") == collectorId && jsonInt(*state, "ltpkVersion") == keyVersion &&
           jsonString(*state, "encryptedLtpk") == encryptedLtpk.toStdString();
}

QCoro::Task<> markLtpkAsWritten(qint64 collectorId, qint64 keyVersion, QString encryptedLtpk)
{
    try {
        Json state{
            {"collectorId", collectorId}, {"ltpkVersion", keyVersion}, {"encryptedLtpk", encryptedLtpk.toStdString()}};
        if (keySource) {
            state["ltpkSha256"] = keySource->toStdString();
        }
        co_await ACSVasService::preferences()->setString(ACSVasService::kLtpkWrittenStateKey,
                                                         QString::fromStdString(toText(state)));
        trace(QStringLiteral("LTPK write state persisted to disk"));
    } catch (const std::exception&) {
        trace(QStringLiteral("LTPK write state not persisted: ") + failureText());
    }
}

QCoro::Task<> incrementNvmWriteCount()
{
    try {
        auto preferences = ACSVasService::preferences();
        const qint64 count = preferences->getInt(ACSVasService::kLtpkNvmWriteCountKey).value_or(0) + 1;
        co_await preferences->setInt(ACSVasService::kLtpkNvmWriteCountKey, count);
        trace(QStringLiteral("NVM_WRITE_PERFORMED: LTPK written to flash (lifetime writes: %1)").arg(count));
    } catch (const std::exception&) {
    }
}

QCoro::Task<bool> sendGoogleParameters(const Json& config)
{
    co_return co_await ACSVasService::bridge().configureGoogle(
        jsonInt(config, "collectorId", 0), jsonInt(config, "locationId", 0), jsonInt(config, "merchantCategory", 0),
        QString::fromStdString(jsonString(config, "merchantName", "Merovin")), jsonInt(config, "terminalId", 0));
}

} // namespace

const std::optional<Json>& ACSVasService::cachedGoogleConfig()
{
    return googleCache;
}

void ACSVasService::resetForTesting()
{
    googleCache.reset();
    keySource.reset();
    onFullReconfigure = nullptr;
}

std::optional<QString> ACSVasService::getCachedEncryptedLtpk(qint64 collectorId, qint64 keyVersion)
{
    const auto state = writtenState();
    if (!state || jsonInt(*state, "collectorId") != collectorId || jsonInt(*state, "ltpkVersion") != keyVersion) {
        return std::nullopt;
    }
    const auto encrypted = jsonString(*state, "encryptedLtpk");
    return encrypted ? std::optional<QString>(QString::fromStdString(*encrypted)) : std::nullopt;
}

QCoro::Task<std::optional<QString>> ACSVasService::genEncryptedLtpk(qint64 collectorId, QString hexKey,
                                                                    qint64 keyVersion)
{
    try {
        const bool ready = co_await ensureBridgeReady();
        if (!ready) {
            trace(QStringLiteral("genEncryptedLtpk: Failed to initialize CLI bridge"));
            co_return std::nullopt;
        }
        co_return co_await bridge().genEncryptedLtpk(collectorId, hexKey, keyVersion);
    } catch (const std::exception&) {
        trace(QStringLiteral("genEncryptedLtpk error: ") + failureText());
        co_return std::nullopt;
    }
}

QCoro::Task<bool> ACSVasService::configureGoogleVas(qint64 collectorId, QString encryptedLtpk, qint64 keyVersion)
{
    try {
        googleCache = Json{{"encryptedLtpk", encryptedLtpk.toStdString()},
                           {"collectorId", collectorId},
                           {"ltpkVersion", keyVersion},
                           {"merchantName", "Merovin"},
                           {"merchantCategory", 0},
                           {"locationId", 0},
                           {"terminalId", 0}};
        const Json config = *googleCache;
        const bool ready = co_await ensureBridgeReady();
        if (!ready) {
            trace(QStringLiteral("configureGoogleVas: Failed to initialize CLI bridge"));
            co_return false;
        }
        const bool parameters = co_await sendGoogleParameters(config);
        if (!parameters) {
            trace(QStringLiteral("Failed to configure Google parameters"));
            co_return false;
        }
        const QString fingerprint = ltpkFingerprint(collectorId, keyVersion, encryptedLtpk);
        if (bridge().hasLtpkLoaded(fingerprint)) {
            trace(QStringLiteral("LTPK_SET_SKIPPED: this CLI process (generation %1) already holds "
                                 "the LTPK (collectorId=%2, version=%3)")
                      .arg(bridge().generation())
                      .arg(collectorId)
                      .arg(keyVersion));
            co_return true;
        }
        const bool sent = co_await sendLtpkToCli(collectorId, keyVersion, encryptedLtpk);
        if (sent) {
            bridge().noteLtpkLoaded(fingerprint);
        }
        co_return sent;
    } catch (const std::exception&) {
        trace(QStringLiteral("configureGoogleVas error: ") + failureText());
        co_return false;
    }
}

QCoro::Task<bool> ACSVasService::sendLtpkToCli(qint64 collectorId, qint64 keyVersion, QString encryptedLtpk,
                                               bool afterRestart)
{
    const QString s = afterRestart ? QStringLiteral(" after restart") : QString();
    const QString ids = QStringLiteral("collectorId=%1, version=%2").arg(collectorId).arg(keyVersion);
    const bool recorded = isLtpkAlreadyWritten(collectorId, keyVersion, encryptedLtpk);
    trace(QStringLiteral("LTPK_SET") + s + QStringLiteral(": sending set_ltpk (") + ids + QStringLiteral("; ") +
          (recorded ? QStringLiteral("recorded as on the reader") : QStringLiteral("not recorded as on the reader")) +
          QLatin1Char(')'));
    const LtpkSetResult result = co_await bridge().setLtpk(collectorId, encryptedLtpk, keyVersion);
    if (!result.ok) {
        qCInfo(lcReader).noquote() << QStringLiteral("LTPK set") + s + QStringLiteral(" failed (") + ids +
                                          QLatin1Char(')');
        co_return false;
    }
    const bool written = result.nvmWrite.value_or(!recorded);
    if (!written) {
        trace(
            QStringLiteral("LTPK_SET_CLI_RAM") + s +
            QStringLiteral(": the reader already holds this LTPK — loaded into the CLI, secure-element write skipped"));
    }
    qCInfo(lcReader).noquote() << QStringLiteral("LTPK set") + s + QStringLiteral(": ") +
                                      (written ? QStringLiteral("secure-element write")
                                               : QStringLiteral("already on the reader, write skipped")) +
                                      (result.nvmWrite ? QString()
                                                       : QStringLiteral(" (CLI did not say; from the saved state)")) +
                                      QStringLiteral(" (") + ids + QLatin1Char(')');
    if (written || !recorded) {
        co_await markLtpkAsWritten(collectorId, keyVersion, encryptedLtpk);
    }
    if (written) {
        co_await incrementNvmWriteCount();
    }
    co_return true;
}

bool ACSVasService::noteLtpkSource(qint64 collectorId, const QString& digest)
{
    keySource = digest;
    try {
        const auto state = writtenState();
        if (!state) {
            return false;
        }
        const auto recorded = jsonString(*state, "ltpkSha256");
        if (recorded && *recorded == digest.toStdString()) {
            return false;
        }
        preferences()->removeNow(kLtpkWrittenStateKey);
        googleCache.reset();
        bridge().forgetLoadedLtpk();
        trace(QStringLiteral("LTPK source changed (%1 -> %2, collectorId=%3)")
                  .arg(recorded ? QString::fromStdString(recorded->substr(0, 8))
                                : QStringLiteral("no key hash on record"),
                       digest.left(8))
                  .arg(collectorId));
        return recorded.has_value();
    } catch (const std::exception&) {
        trace(QStringLiteral("noteLtpkSource error: ") + failureText());
        return false;
    }
}

QCoro::Task<bool> ACSVasService::reconfigureAfterRestart()
{
    trace(QStringLiteral("Reconfiguring after CLI restart..."));
    KestruneCliBridge& cli = bridge();
    try {
        const auto info = co_await cli.readerInfoForCurrentProcess();
        if (!info) {
            trace(QStringLiteral("get_reader_info unanswered for CLI generation %1 — set_ltpk "
                                 "proceeds; asked again next time")
                      .arg(cli.generation()));
        }
    } catch (const std::exception&) {
        trace(QStringLiteral("get_reader_info error: ") + failureText());
    }
    bool result = true;
    if (const auto apple = cachedAppleConfig()) {
        try {
            const auto optionalText = [&](const char* key) -> std::optional<QString> {
                const auto text = jsonString(*apple, key);
                return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
            };
            QCoro::Task<bool> configuring = cli.configureApple(
                optionalText("passTypeIdentifier").value_or(QString()), optionalText("passTypeIdentifier2"),
                optionalText("privateKeyPEM").value_or(QString()), optionalText("privateKeyPEM2"));
            const bool accepted = co_await std::move(configuring);
            if (!accepted) {
                result = false;
            }
        } catch (const std::exception&) {
            trace(QStringLiteral("Apple reconfiguration error: ") + failureText());
            result = false;
        }
    }
    if (googleCache) {
        const Json config = *googleCache;
        try {
            const bool accepted = co_await sendGoogleParameters(config);
            if (!accepted) {
                trace(QStringLiteral("Failed to reconfigure Google parameters"));
                co_return false;
            }
            const qint64 collectorId = jsonInt(config, "collectorId", 0);
            const qint64 version = jsonInt(config, "ltpkVersion", 1);
            const QString encrypted = QString::fromStdString(jsonString(config, "encryptedLtpk", ""));
            const QString fingerprint = ltpkFingerprint(collectorId, version, encrypted);
            if (cli.hasLtpkLoaded(fingerprint)) {
                trace(QStringLiteral("LTPK_SET_SKIPPED after restart: CLI generation %1 already holds "
                                     "this LTPK")
                          .arg(cli.generation()));
                co_return result;
            }
            const bool sent = co_await sendLtpkToCli(collectorId, version, encrypted, true);
            if (sent) {
                cli.noteLtpkLoaded(fingerprint);
                trace(QStringLiteral("Google Smart Tap reconfigured (LTPK set in CLI)"));
            } else {
                trace(QStringLiteral("Failed to reconfigure Google LTPK"));
                result = false;
            }
        } catch (const std::exception&) {
            trace(QStringLiteral("Google reconfiguration error: ") + failureText());
            result = false;
        }
    }
    co_return result;
}

QCoro::Task<bool> ACSVasService::reconfigureAfterRefresh()
{
    bool result = true;
    if (const auto apple = cachedAppleConfig()) {
        const Json config = *apple;
        const auto optionalText = [&](const char* key) -> std::optional<QString> {
            const auto text = jsonString(config, key);
            return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
        };
        QCoro::Task<bool> configuring = configureAppleVas(
            optionalText("passTypeIdentifier").value_or(QString()), optionalText("passTypeIdentifier2"),
            optionalText("privateKeyPEM").value_or(QString()), optionalText("privateKeyPEM2"),
            static_cast<int>(jsonInt(config, "terminalMode", 2)), static_cast<int>(jsonInt(config, "terminalType", 0)),
            optionalText("merchantURL"), optionalText("merchantURL2"));
        const bool configured = co_await std::move(configuring);
        if (!configured) {
            result = false;
        }
    }
    if (googleCache) {
        const Json config = *googleCache;
        try {
            const bool accepted = co_await sendGoogleParameters(config);
            if (!accepted) {
                result = false;
            }
        } catch (const std::exception&) {
            result = false;
        }
    }
    co_return result;
}

} // namespace merovin
