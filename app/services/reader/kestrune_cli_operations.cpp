#include "app/services/reader/kestrune_cli_operations.h"

#include "app/services/reader/cli_commands.h"
#include "app/utils/exception_text.h"

#include <QRegularExpression>

namespace merovin {

namespace {

bool statusOk(const Json& reply)
{
    return jsonString(reply, "status") == std::string("ok");
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

bool isWrappingSetting(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{32}$"));
    return pattern.match(value).hasMatch();
}

} // namespace

KestruneCliOperations::KestruneCliOperations(const KestruneCliEnvironment& environment, Clock& clock, BridgeLog& log,
                                             KestruneCliChannel& channel, KestruneCliSupervisor& supervisor)
    : environment_(environment), clock_(clock), log_(log), channel_(channel), supervisor_(supervisor)
{
}

QCoro::Task<bool> KestruneCliOperations::sendForStatusOk(Json command, qint64 timeoutMs)
{
    const Json reply = co_await channel_.send(std::move(command), timeoutMs);
    co_return statusOk(reply);
}

QCoro::Task<bool> KestruneCliOperations::ping()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    co_return co_await sendForStatusOk(cliCommand("ping"), 5'000);
}

QCoro::Task<bool> KestruneCliOperations::checkReaderHealth()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    if (channel_.commandInProgress()) {
        log(QStringLiteral("Health check: Command in progress, assuming healthy"));
        co_return true;
    }
    const std::optional<qint64> answeredAt = channel_.lastAnsweredAt();
    if (answeredAt && (nowMs() - *answeredAt) / 1000 < 60) {
        log(QStringLiteral("Health check: Recent successful command (%1s ago), assuming healthy")
                .arg((nowMs() - *answeredAt) / 1000));
        co_return true;
    }
    const bool responsive = co_await ping();
    log(responsive ? QStringLiteral("Health check: CLI responsive")
                   : QStringLiteral("Health check: CLI not responding to ping"));
    co_return responsive;
}

QCoro::Task<bool> KestruneCliOperations::refresh()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    traceBridge(QStringLiteral("KestruneCliBridge: Sending refresh command"));
    const Json reply = co_await channel_.send(cliCommand("refresh"), 5'000);
    const bool refreshed = jsonBool(reply, "refreshed") == true;
    if (refreshed) {
        channel_.noteVasRecreated();
    }
    traceBridge(QStringLiteral("KestruneCliBridge: refresh result: ") + flagText(refreshed));
    co_return refreshed;
}

QCoro::Task<QStringList> KestruneCliOperations::listReaders()
{
    if (listingReaders_) {
        log(QStringLiteral("listReaders: already in progress, returning empty"));
        co_return QStringList();
    }
    listingReaders_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{listingReaders_};
    if (supervisor_.isRestarting()) {
        log(QStringLiteral("listReaders: waiting for restart to complete..."));
        for (int i = 0; i < 20 && supervisor_.isRestarting(); ++i) {
            co_await clock_.sleep(100);
        }
        if (supervisor_.isRestarting()) {
            log(QStringLiteral("listReaders: restart timeout, returning empty"));
            co_return QStringList();
        }
    }
    if (!supervisor_.isInitialized()) {
        log(QStringLiteral("listReaders: not initialized, initializing..."));
        const bool ready = co_await supervisor_.ensureReady();
        if (!ready) {
            log(QStringLiteral("listReaders: initialization failed"));
            co_return QStringList();
        }
        co_await clock_.sleep(200);
    }
    const Json reply = co_await channel_.send(cliCommand("list_readers"), 3'000);
    QStringList readers;
    if (statusOk(reply)) {
        if (const Json* list = jsonArray(reply, "readers")) {
            for (const Json& name : *list) {
                readers << (name.is_string() ? QString::fromStdString(name.get<std::string>())
                                             : QString::fromStdString(toText(name)));
            }
        }
    } else {
        log(QStringLiteral("listReaders error: ") + QString::fromStdString(jsonString(reply, "error", "unknown")));
    }
    co_return readers;
}

QCoro::Task<std::optional<Json>> KestruneCliOperations::getReaderInfo()
{
    const Json reply = co_await channel_.send(cliCommand("get_reader_info"), 30'000);
    if (statusOk(reply)) {
        co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> KestruneCliOperations::readerInfoForCurrentProcess()
{
    if (!supervisor_.isInitialized()) {
        co_return std::nullopt;
    }
    if (readerInfoGeneration_ == supervisor_.generation()) {
        // A named copy: co_return would move the cache itself out.
        std::optional<Json> cached = readerInfoCache_;
        co_return cached;
    }
    const int generation = supervisor_.generation();
    auto info = co_await getReaderInfo();
    if (info && supervisor_.generation() == generation) {
        readerInfoCache_ = info;
        readerInfoGeneration_ = generation;
    }
    co_return info;
}

QCoro::Task<bool> KestruneCliOperations::configureApple(QString passId, std::optional<QString> passId2,
                                                        QString privateKey, std::optional<QString> privateKey2)
{
    Json command = configureAppleCommand(passId, privateKey, passId2, privateKey2);
    co_return co_await sendForStatusOk(std::move(command), 30'000);
}

QCoro::Task<bool> KestruneCliOperations::configureGoogle(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                                         QString merchantName, qint64 terminalId)
{
    Json command = configureGoogleCommand(collectorId, locationId, terminalId, merchantName, merchantCategory);
    co_return co_await sendForStatusOk(std::move(command), 30'000);
}

QCoro::Task<LtpkSetResult> KestruneCliOperations::setLtpk(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion)
{
    Json command = setLtpkCommand(collectorId, ltpkVersion, encryptedLtpk);
    const Json reply = co_await channel_.send(std::move(command), 30'000);
    co_return LtpkSetResult{statusOk(reply), jsonBool(reply, "nvmWrite")};
}

QCoro::Task<std::optional<QString>> KestruneCliOperations::genEncryptedLtpk(qint64 collectorId, QString ltpk,
                                                                            qint64 ltpkVersion)
{
    if (!isWrappingSetting(environment_.keyEncryptionKey) || !isWrappingSetting(environment_.wrappingIv)) {
        log(QStringLiteral("ERROR: gen_encrypted_ltpk: the build sets no key-encryption key and IV"));
        co_return std::nullopt;
    }
    Json command =
        genEncryptedLtpkCommand(environment_.keyEncryptionKey, environment_.wrappingIv, ltpk, collectorId, ltpkVersion);
    const Json reply = co_await channel_.send(std::move(command), 30'000);
    if (statusOk(reply)) {
        if (auto wrapped = jsonString(reply, "encryptedLtpk")) {
            co_return QString::fromStdString(*wrapped);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> KestruneCliOperations::beep()
{
    const bool ready = co_await supervisor_.ensureReady(true);
    if (!ready) {
        co_return false;
    }
    co_return co_await sendForStatusOk(beepCommand(), 30'000);
}

QCoro::Task<bool> KestruneCliOperations::configureBuzzer()
{
    const bool ready = co_await supervisor_.ensureReady(true);
    if (!ready) {
        co_return false;
    }
    co_return co_await sendForStatusOk(buzzerOffCommand(), 30'000);
}

QCoro::Task<bool> KestruneCliOperations::setLed(int state)
{
    const bool ready = co_await supervisor_.ensureReady(true);
    if (!ready) {
        co_return false;
    }
    co_return co_await channel_.writeUnawaited(QStringLiteral("setLed"), ledCommand(state));
}

QCoro::Task<bool> KestruneCliOperations::feedbackSuccess()
{
    if (!supervisor_.isInitialized()) {
        traceBridge(QStringLiteral("KestruneCliBridge: feedbackSuccess - bridge not initialized"));
        co_return false;
    }
    traceBridge(QStringLiteral("KestruneCliBridge: Sending feedback_success command"));
    const bool written =
        co_await channel_.writeQuietly(QStringLiteral("feedbackSuccess"), cliCommand("feedback_success"));
    if (written) {
        traceBridge(QStringLiteral("KestruneCliBridge: feedback_success command sent successfully"));
    }
    co_return written;
}

QCoro::Task<bool> KestruneCliOperations::feedbackError()
{
    if (!supervisor_.isInitialized()) {
        traceBridge(QStringLiteral("KestruneCliBridge: feedbackError - bridge not initialized"));
        co_return false;
    }
    traceBridge(QStringLiteral("KestruneCliBridge: Sending feedback_error command"));
    const bool written = co_await channel_.writeQuietly(QStringLiteral("feedbackError"), cliCommand("feedback_error"));
    if (written) {
        traceBridge(QStringLiteral("KestruneCliBridge: feedback_error command sent successfully"));
    }
    co_return written;
}

QCoro::Task<bool> KestruneCliOperations::feedbackWarning()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    co_return co_await channel_.writeQuietly(QStringLiteral("feedbackWarning"), cliCommand("feedback_warning"));
}

QCoro::Task<bool> KestruneCliOperations::resetLed()
{
    if (!supervisor_.isInitialized()) {
        traceBridge(QStringLiteral("KestruneCliBridge: resetLed - bridge not initialized"));
        co_return false;
    }
    co_return co_await channel_.writeQuietly(QStringLiteral("resetLed"), cliCommand("reset_led"));
}

QCoro::Task<bool> KestruneCliOperations::cancelFeedback()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    co_return co_await channel_.writeQuietly(QStringLiteral("cancelFeedback"), cliCommand("cancel_feedback"));
}

QCoro::Task<> KestruneCliOperations::abort()
{
    if (!supervisor_.isInitialized() || supervisor_.isRestarting()) {
        co_return;
    }
    co_await channel_.writeQuietly(QStringLiteral("abort"), cliCommand("abort"));
}

QCoro::Task<bool> KestruneCliOperations::enterEmulationMode()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    traceBridge(QStringLiteral("KestruneCliBridge: Entering emulation mode"));
    const bool ok = co_await sendForStatusOk(cliCommand("enter_emulation"), 10'000);
    traceBridge(QStringLiteral("KestruneCliBridge: enterEmulationMode result: ") + flagText(ok));
    co_return ok;
}

QCoro::Task<bool> KestruneCliOperations::exitEmulationMode()
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    const bool ok = co_await sendForStatusOk(cliCommand("exit_emulation"), 10'000);
    traceBridge(QStringLiteral("KestruneCliBridge: exitEmulationMode result: ") + flagText(ok));
    co_return ok;
}

QCoro::Task<bool> KestruneCliOperations::writeEmulationUrl(QString url)
{
    if (!supervisor_.isInitialized()) {
        co_return false;
    }
    traceBridge(QStringLiteral("KestruneCliBridge: Writing emulation URL: ") + url);
    co_return co_await sendForStatusOk(writeEmulationUrlCommand(url), 10'000);
}

QCoro::Task<std::optional<Json>> KestruneCliOperations::getEmulationStatus()
{
    if (!supervisor_.isInitialized()) {
        co_return std::nullopt;
    }
    const Json reply = co_await channel_.send(cliCommand("get_emulation_status"), 5'000);
    if (statusOk(reply)) {
        co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<> KestruneCliOperations::forceAbortAndWait()
{
    if (!supervisor_.isInitialized() || supervisor_.isRestarting()) {
        co_return;
    }
    log(QStringLiteral("forceAbortAndWait: starting, commandInProgress=") + flagText(channel_.commandInProgress()));
    co_await channel_.abortCommand(cliErrorReply("aborted", QStringLiteral("Command aborted for emulation mode")));
    co_await clock_.sleep(500);
}

void KestruneCliOperations::noteLtpkLoaded(const QString& fingerprint)
{
    loadedLtpkFingerprint_ = fingerprint;
    loadedLtpkGeneration_ = supervisor_.generation();
}

bool KestruneCliOperations::hasLtpkLoaded(const QString& fingerprint) const
{
    return supervisor_.isInitialized() && loadedLtpkGeneration_ == supervisor_.generation() &&
           loadedLtpkFingerprint_ == fingerprint;
}

void KestruneCliOperations::forgetLoadedLtpk()
{
    loadedLtpkFingerprint_.reset();
    loadedLtpkGeneration_ = -1;
}

} // namespace merovin
