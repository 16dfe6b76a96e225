#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/kestrune_cli_channel.h"
#include "app/services/reader/kestrune_cli_environment.h"
#include "app/services/reader/kestrune_cli_supervisor.h"
#include "app/services/reader/ltpk_set_result.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The reader operations besides the pass read, each one command (or one line nobody awaits a reply for) over
// the channel: liveness, the reader list and its details, the wallet settings and the reader key, feedback,
// tag emulation and the abort. Remembers which reader key the running process holds. UI thread only.
class KestruneCliOperations {
public:
    KestruneCliOperations(const KestruneCliEnvironment& environment, Clock& clock, BridgeLog& log,
                          KestruneCliChannel& channel, KestruneCliSupervisor& supervisor);

    QCoro::Task<bool> ping();
    QCoro::Task<bool> checkReaderHealth();
    QCoro::Task<bool> refresh();
    QCoro::Task<QStringList> listReaders();
    QCoro::Task<std::optional<Json>> getReaderInfo();
    QCoro::Task<std::optional<Json>> readerInfoForCurrentProcess();
    QCoro::Task<bool> configureApple(QString passId, std::optional<QString> passId2, QString privateKey,
                                     std::optional<QString> privateKey2);
    QCoro::Task<bool> configureGoogle(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                      QString merchantName, qint64 terminalId);
    QCoro::Task<LtpkSetResult> setLtpk(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion);
    QCoro::Task<std::optional<QString>> genEncryptedLtpk(qint64 collectorId, QString ltpk, qint64 ltpkVersion);
    QCoro::Task<bool> beep();
    QCoro::Task<bool> configureBuzzer();
    QCoro::Task<bool> setLed(int state);
    QCoro::Task<bool> feedbackSuccess();
    QCoro::Task<bool> feedbackError();
    QCoro::Task<bool> feedbackWarning();
    QCoro::Task<bool> resetLed();
    QCoro::Task<bool> cancelFeedback();
    QCoro::Task<> abort();
    QCoro::Task<bool> enterEmulationMode();
    QCoro::Task<bool> exitEmulationMode();
    QCoro::Task<bool> writeEmulationUrl(QString url);
    QCoro::Task<std::optional<Json>> getEmulationStatus();
    QCoro::Task<> forceAbortAndWait();

    void noteLtpkLoaded(const QString& fingerprint);
    bool hasLtpkLoaded(const QString& fingerprint) const;
    void forgetLoadedLtpk();
    // A new process: no listing of its readers runs.
    void resetForNewProcess() { listingReaders_ = false; }

private:
    QCoro::Task<bool> sendForStatusOk(Json command, qint64 timeoutMs);
    void log(const QString& message) { log_.write(message); }
    qint64 nowMs() const { return clock_.monotonicMs(); }

    const KestruneCliEnvironment& environment_;
    Clock& clock_;
    BridgeLog& log_;
    KestruneCliChannel& channel_;
    KestruneCliSupervisor& supervisor_;

    bool listingReaders_ = false;
    std::optional<Json> readerInfoCache_;
    int readerInfoGeneration_ = -1;
    std::optional<QString> loadedLtpkFingerprint_;
    int loadedLtpkGeneration_ = -1;
};

} // namespace merovin
