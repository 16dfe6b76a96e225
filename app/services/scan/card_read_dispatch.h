#pragma once

#include "app/models/pass_validation_result.h"
#include "app/services/scan/reader_repeat_guard.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AppLocalizations;
class Preferences;

// The hints a read itself raises.
enum class ScanReadHint { unlockPhoneAndRetry, phoneWithoutPass };

// The reader state holder as the dispatch uses it.
class ScanReaderFeedback {
public:
    virtual ~ScanReaderFeedback() = default;
    // The wallet type of the read last handed over ("apple", "google", "physical"), or none.
    virtual std::optional<QString> lastWalletType() const = 0;
    // Whether a plain read of this payload came from a phone.
    virtual bool physicalReadIsPhone(const QString& payload) const = 0;
    // The read no longer counts as being processed.
    virtual void markCardProcessingComplete() = 0;
    virtual QCoro::Task<> playBeepForScanResult(bool isValid) = 0;
    virtual QCoro::Task<> playRepeatConfirmation(bool wasValid) = 0;
};

// The main shell as the dispatch uses it.
class ScanDispatchShell {
public:
    virtual ~ScanDispatchShell() = default;
    virtual bool isMounted() const = 0;
    // The router's location; throws while it cannot be read.
    virtual QString routeLocation() const = 0;
    virtual const AppLocalizations* catalogue() const = 0;
    virtual void startReaderFeedbackListeners() = 0;
    virtual void showReaderHint(ScanReadHint hint) = 0;
    // Pulses the open dialog of the payload, or opens the result again as a repeat.
    virtual void showRepeatedResult(QString payload, PassValidationResult result, qint64 ageMs, bool stack) = 0;
    // Returns once the dialog is on its way.
    virtual QCoro::Task<> showScanResultDialog(QString payload, PassValidationResult result, bool stack) = 0;
    virtual void showErrorToast(QString text, qint64 durationMs) = 0;
    virtual bool hasCurrentUser() const = 0;
    virtual QCoro::Task<> forceIdTokenRefresh() = 0;
};

// Validates one payload: (payload, wallet type, stamp on tap) to the result; throws on failure.
using ScanValidation = std::function<QCoro::Task<PassValidationResult>(QString, std::optional<QString>, bool)>;

// The card-read handler of the main shell: ignores reads off the signed-in screens, turns phone markers
// into hints, drops a payload being validated, replays an answer within the repeat window, else validates
// and answers on the reader and on screen. Counts failed validations and forces a token refresh when they
// pile up. Never raises to the read loop. The work is the dispatch's own: it stops when the dispatch goes.
// UI thread; lives with the shell.
class CardReadDispatch {
public:
    static constexpr qint64 kAuthRecoveryIntervalSeconds = 60;

    CardReadDispatch(ScanDispatchShell& shell, ScanReaderFeedback* reader, ScanValidation validate,
                     std::shared_ptr<Preferences> preferences = nullptr);

    QCoro::Task<> handleCardRead(QString payload);

    ReaderRepeatGuard<PassValidationResult>& repeatGuard() { return guard_; }
    int consecutiveScanErrors() const { return consecutiveScanErrors_; }

private:
    QCoro::Task<> handleReadCatching(QString payload);
    QCoro::Task<> handleRead(QString payload, qint64 startedAtMs);
    QCoro::Task<> handleFailure(QString payload, std::optional<QString> walletType, qint64 startedAtMs,
                                std::exception_ptr error, bool feedbackStarted);
    void endProcessing();
    void logOutcome(qint64 startedAtMs, const QString& label, const QString& payload,
                    const std::optional<QString>& walletType) const;
    void startFeedback(QCoro::Task<> feedback, QString errorTrace);
    QCoro::Task<> finishFeedback(QCoro::Task<> feedback, QString errorTrace);

    ScanDispatchShell& shell_;
    ScanReaderFeedback* reader_;
    ScanValidation validate_;
    std::shared_ptr<Preferences> preferences_;
    ReaderRepeatGuard<PassValidationResult> guard_;
    int consecutiveScanErrors_ = 0;
    std::optional<qint64> lastAuthRecoveryAtMs_;
    TaskScope scope_{QStringLiteral("CardReadDispatch")};
};

} // namespace merovin
