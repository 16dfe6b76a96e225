// The reader operations of KestruneCliBridge, apart from the pass read.
#include "app/services/reader/cli_commands.h"
#include "app/services/reader/kestrune_cli_bridge.h"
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

QCoro::Task<bool> KestruneCliBridge::sendForStatusOk(Json command, qint64 timeoutMs)
{
    const Json reply = co_await sendCommand(std::move(command), timeoutMs);
    co_return statusOk(reply);
}

QCoro::Task<bool> KestruneCliBridge::writeFireAndForget(QString operation, Json line)
{
    try {
        co_await writeToStdin(QString::fromStdString(toText(line)));
        co_return true;
    } catch (...) {
        debugLog(QStringLiteral("KestruneCliBridge: ") + operation + QStringLiteral(" error: ") +
                 exceptionText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> KestruneCliBridge::pingNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    co_return co_await sendForStatusOk(cliCommand("ping"), 5'000);
}

QCoro::Task<bool> KestruneCliBridge::checkReaderHealthNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    if (commandInProgress_) {
        log(QStringLiteral("Health check: Command in progress, assuming healthy"));
        co_return true;
    }
    if (lastAnsweredAt_ && (nowMs() - *lastAnsweredAt_) / 1000 < 60) {
        log(QStringLiteral("Health check: Recent successful command (%1s ago), assuming healthy")
                .arg((nowMs() - *lastAnsweredAt_) / 1000));
        co_return true;
    }
    const bool responsive = co_await ping();
    log(responsive ? QStringLiteral("Health check: CLI responsive")
                   : QStringLiteral("Health check: CLI not responding to ping"));
    co_return responsive;
}

QCoro::Task<bool> KestruneCliBridge::refreshNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    debugLog(QStringLiteral("KestruneCliBridge: Sending refresh command"));
    const Json reply = co_await sendCommand(cliCommand("refresh"), 5'000);
    const bool refreshed = jsonBool(reply, "refreshed") == true;
    if (refreshed) {
        vasRecreatedAt_ = nowMs();
    }
    debugLog(QStringLiteral("KestruneCliBridge: refresh result: ") + flagText(refreshed));
    co_return refreshed;
}

QCoro::Task<QStringList> KestruneCliBridge::listReadersNow()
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
    if (isRestarting_) {
        log(QStringLiteral("listReaders: waiting for restart to complete..."));
        for (int i = 0; i < 20 && isRestarting_; ++i) {
            co_await clock_->sleep(100);
        }
        if (isRestarting_) {
            log(QStringLiteral("listReaders: restart timeout, returning empty"));
            co_return QStringList();
        }
    }
    if (!isInitialized()) {
        log(QStringLiteral("listReaders: not initialized, initializing..."));
        const bool ready = co_await ensureReady();
        if (!ready) {
            log(QStringLiteral("listReaders: initialization failed"));
            co_return QStringList();
        }
        co_await clock_->sleep(200);
    }
    const Json reply = co_await sendCommand(cliCommand("list_readers"), 3'000);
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

QCoro::Task<std::optional<Json>> KestruneCliBridge::getReaderInfoNow()
{
    const Json reply = co_await sendCommand(cliCommand("get_reader_info"), 30'000);
    if (statusOk(reply)) {
        co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::readerInfoForCurrentProcessNow()
{
    if (!isInitialized()) {
        co_return std::nullopt;
    }
    if (readerInfoGeneration_ == generation_) {
        co_return readerInfoCache_;
    }
    const int generation = generation_;
    auto info = co_await getReaderInfo();
    if (info && generation_ == generation) {
        readerInfoCache_ = info;
        readerInfoGeneration_ = generation;
    }
    co_return info;
}

QCoro::Task<bool> KestruneCliBridge::configureAppleNow(QString passId, std::optional<QString> passId2,
                                                       QString privateKey, std::optional<QString> privateKey2)
{
    Json command = configureAppleCommand(passId, privateKey, passId2, privateKey2);
    co_return co_await sendForStatusOk(std::move(command), 30'000);
}

QCoro::Task<bool> KestruneCliBridge::configureGoogleNow(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                                        QString merchantName, qint64 terminalId)
{
    Json command = configureGoogleCommand(collectorId, locationId, terminalId, merchantName, merchantCategory);
    co_return co_await sendForStatusOk(std::move(command), 30'000);
}

QCoro::Task<LtpkSetResult> KestruneCliBridge::setLtpkNow(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion)
{
    Json command = setLtpkCommand(collectorId, ltpkVersion, encryptedLtpk);
    const Json reply = co_await sendCommand(std::move(command), 30'000);
    co_return LtpkSetResult{statusOk(reply), jsonBool(reply, "nvmWrite")};
}

QCoro::Task<std::optional<QString>> KestruneCliBridge::genEncryptedLtpkNow(qint64 collectorId, QString ltpk,
                                                                           qint64 ltpkVersion)
{
    if (!isWrappingSetting(environment_.keyEncryptionKey) || !isWrappingSetting(environment_.wrappingIv)) {
        log(QStringLiteral("ERROR: gen_encrypted_ltpk: the build sets no key-encryption key and IV"));
        co_return std::nullopt;
    }
    Json command =
        genEncryptedLtpkCommand(environment_.keyEncryptionKey, environment_.wrappingIv, ltpk, collectorId, ltpkVersion);
    const Json reply = co_await sendCommand(std::move(command), 30'000);
    if (statusOk(reply)) {
        if (auto wrapped = jsonString(reply, "encryptedLtpk")) {
            co_return QString::fromStdString(*wrapped);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> KestruneCliBridge::beepNow()
{
    const bool ready = co_await ensureReady(true);
    if (!ready) {
        co_return false;
    }
    co_return co_await sendForStatusOk(beepCommand(), 30'000);
}

QCoro::Task<bool> KestruneCliBridge::configureBuzzerNow()
{
    const bool ready = co_await ensureReady(true);
    if (!ready) {
        co_return false;
    }
    co_return co_await sendForStatusOk(buzzerOffCommand(), 30'000);
}

QCoro::Task<bool> KestruneCliBridge::setLedNow(int state)
{
    const bool ready = co_await ensureReady(true);
    if (!ready) {
        co_return false;
    }
    ++fireAndForgetPending_;
    const bool written = co_await writeFireAndForget(QStringLiteral("setLed"), ledCommand(state));
    if (!written) {
        --fireAndForgetPending_;
    }
    co_return written;
}

QCoro::Task<bool> KestruneCliBridge::feedbackSuccessNow()
{
    if (!isInitialized()) {
        debugLog(QStringLiteral("KestruneCliBridge: feedbackSuccess - bridge not initialized"));
        co_return false;
    }
    debugLog(QStringLiteral("KestruneCliBridge: Sending feedback_success command"));
    const bool written = co_await writeFireAndForget(QStringLiteral("feedbackSuccess"), cliCommand("feedback_success"));
    if (written) {
        debugLog(QStringLiteral("KestruneCliBridge: feedback_success command sent successfully"));
    }
    co_return written;
}

QCoro::Task<bool> KestruneCliBridge::feedbackErrorNow()
{
    if (!isInitialized()) {
        debugLog(QStringLiteral("KestruneCliBridge: feedbackError - bridge not initialized"));
        co_return false;
    }
    debugLog(QStringLiteral("KestruneCliBridge: Sending feedback_error command"));
    const bool written = co_await writeFireAndForget(QStringLiteral("feedbackError"), cliCommand("feedback_error"));
    if (written) {
        debugLog(QStringLiteral("KestruneCliBridge: feedback_error command sent successfully"));
    }
    co_return written;
}

QCoro::Task<bool> KestruneCliBridge::feedbackWarningNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    co_return co_await writeFireAndForget(QStringLiteral("feedbackWarning"), cliCommand("feedback_warning"));
}

QCoro::Task<bool> KestruneCliBridge::resetLedNow()
{
    if (!isInitialized()) {
        debugLog(QStringLiteral("KestruneCliBridge: resetLed - bridge not initialized"));
        co_return false;
    }
    co_return co_await writeFireAndForget(QStringLiteral("resetLed"), cliCommand("reset_led"));
}

QCoro::Task<bool> KestruneCliBridge::cancelFeedbackNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    co_return co_await writeFireAndForget(QStringLiteral("cancelFeedback"), cliCommand("cancel_feedback"));
}

QCoro::Task<> KestruneCliBridge::abortNow()
{
    if (!isInitialized() || isRestarting_) {
        co_return;
    }
    co_await writeFireAndForget(QStringLiteral("abort"), cliCommand("abort"));
}

QCoro::Task<bool> KestruneCliBridge::enterEmulationModeNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    debugLog(QStringLiteral("KestruneCliBridge: Entering emulation mode"));
    const bool ok = co_await sendForStatusOk(cliCommand("enter_emulation"), 10'000);
    debugLog(QStringLiteral("KestruneCliBridge: enterEmulationMode result: ") + flagText(ok));
    co_return ok;
}

QCoro::Task<bool> KestruneCliBridge::exitEmulationModeNow()
{
    if (!isInitialized()) {
        co_return false;
    }
    const bool ok = co_await sendForStatusOk(cliCommand("exit_emulation"), 10'000);
    debugLog(QStringLiteral("KestruneCliBridge: exitEmulationMode result: ") + flagText(ok));
    co_return ok;
}

QCoro::Task<bool> KestruneCliBridge::writeEmulationUrlNow(QString url)
{
    if (!isInitialized()) {
        co_return false;
    }
    debugLog(QStringLiteral("KestruneCliBridge: Writing emulation URL: ") + url);
    co_return co_await sendForStatusOk(writeEmulationUrlCommand(url), 10'000);
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::getEmulationStatusNow()
{
    if (!isInitialized()) {
        co_return std::nullopt;
    }
    const Json reply = co_await sendCommand(cliCommand("get_emulation_status"), 5'000);
    if (statusOk(reply)) {
        co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<> KestruneCliBridge::forceAbortAndWaitNow()
{
    if (!isInitialized() || isRestarting_) {
        co_return;
    }
    const qint64 start = nowMs();
    log(QStringLiteral("forceAbortAndWait: starting, commandInProgress=") + flagText(commandInProgress_));
    if (commandInProgress_) {
        std::optional<QString> failure;
        try {
            co_await writeToStdin(QStringLiteral("{\"cmd\":\"abort\"}"));
        } catch (...) {
            failure = exceptionText(std::current_exception());
        }
        log(failure ? QStringLiteral("forceAbortAndWait: failed to send abort: ") + *failure
                    : QStringLiteral("forceAbortAndWait: abort sent"));
        for (int i = 0; i < 10 && commandInProgress_; ++i) {
            co_await clock_->sleep(100);
        }
        if (commandInProgress_ && pendingReply_ && !pendingReply_->isCompleted()) {
            log(QStringLiteral("forceAbortAndWait: forcibly completing pending response"));
            discardNextReply_ = true;
            timedOutCommand_ = currentCommand_;
            completePending(cliErrorReply("aborted", QStringLiteral("Command aborted for emulation mode")));
            co_await clock_->sleep(50);
        }
        if (commandInProgress_) {
            log(QStringLiteral("forceAbortAndWait: force resetting commandInProgress flag"));
            commandInProgress_ = false;
        }
        log(QStringLiteral("forceAbortAndWait: waiting for CLI to finish PC/SC operations"));
        for (int i = 0; i < 70; ++i) {
            co_await clock_->sleep(100);
            if (!discardNextReply_) {
                log(QStringLiteral("forceAbortAndWait: stale response was discarded, CLI is ready"));
                break;
            }
        }
        if (discardNextReply_) {
            log(QStringLiteral("forceAbortAndWait: waited %1ms, clearing discard flag").arg(nowMs() - start));
            discardNextReply_ = false;
        }
        log(QStringLiteral("forceAbortAndWait: finished after %1ms").arg(nowMs() - start));
    }
    co_await clock_->sleep(500);
}

void KestruneCliBridge::noteLtpkLoaded(const QString& fingerprint)
{
    loadedLtpkFingerprint_ = fingerprint;
    loadedLtpkGeneration_ = generation_;
}

bool KestruneCliBridge::hasLtpkLoaded(const QString& fingerprint) const
{
    return isInitialized() && loadedLtpkGeneration_ == generation_ && loadedLtpkFingerprint_ == fingerprint;
}

void KestruneCliBridge::forgetLoadedLtpk()
{
    loadedLtpkFingerprint_.reset();
    loadedLtpkGeneration_ = -1;
}

} // namespace merovin
