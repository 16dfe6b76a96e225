#pragma once

#include "app/models/restart_policy.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CardReaderConfiguration;
class CardReaderFeedback;
class Preferences;

// How a supervised restart of the reader tool ended.
enum class ReaderRestartOutcome { deferred, restarted, failed };

// The read loop: one read at a time, a repeat within two seconds dropped, each read handed to the keyboard
// wedge or the card-read callback, the loop held for reconfigurations and restarts, the idle and stuck
// recoveries. UI thread only.
class CardReaderReadLoop : public QObject {
    Q_OBJECT
public:
    // The payload of a read and its wallet type ("apple", "google", "physical"; none when unknown).
    using CardReadCallback = std::function<void(const QString& payload, const std::optional<QString>& walletType)>;
    // Types the payload; true when it did.
    using KeyboardWedge = std::function<QCoro::Task<bool>(QString payload, QString walletType)>;

    // What this part asks of the others.
    struct Links {
        std::function<bool()> isRestarting;
        // A restart of the tool with the loop held (not stopped) meanwhile.
        std::function<QCoro::Task<ReaderRestartOutcome>(QString reason)> restartInLoop;
        // No reader answers any more: handled as disconnected.
        std::function<QCoro::Task<>()> readerGone;
        // Reads keep failing: the link is dropped and connected again.
        std::function<QCoro::Task<>()> readerFailing;
        std::function<KeyboardWedge()> keyboardWedge;
    };

    CardReaderReadLoop(Clock& clock, const CardReaderLink& link, CardReaderConfiguration& configuration,
                       CardReaderFeedback& feedback, std::shared_ptr<Preferences> preferences, Links links);

    void start();
    // Ends the polling and aborts the tool's pending read.
    void stop();
    // Forgets the polling and the scan state of a reader that went, without asking the tool.
    void dropAfterDisconnect();
    bool isPolling() const { return isPolling_; }

    // Held for a restart of the tool run from inside the loop: true when it was polling.
    bool holdForRestart();
    // Polls again after that restart unless something else ended the hold.
    void resumeAfterRestart();
    void endRestartHold() { pausedForAction_ = false; }

    // The emulation screen's pause, and its resume (in this part's scope, awaited from the caller's).
    bool pause();
    QCoro::Task<> resume();

    const CardReadCallback& onCardRead() const { return onCardRead_; }
    void setOnCardRead(CardReadCallback callback) { onCardRead_ = std::move(callback); }
    const std::optional<QString>& lastWalletType() const { return lastWalletType_; }

    bool isProcessingScan();
    void markCardProcessingComplete();
    bool isProcessingCard() const { return processingCard_; }
    void clearScanState();
    std::optional<qint64> lastScanAt() const { return lastScanAt_; }
    int emptyPolls() const { return emptyPolls_; }
    void resetEmptyPolls() { emptyPolls_ = 0; }
    // When the tool last answered a read.
    std::optional<qint64> lastCliResponseAt() const { return lastCliResponseAt_; }
    void noteCliResponse() { lastCliResponseAt_ = clock_.nowMs(); }
    void forgetCliResponse() { lastCliResponseAt_.reset(); }

    // Lets the bridge ask whether a restart would disturb a scan.
    void registerScanVeto();
    // Withdraws that question, then ends this part's tasks.
    void dispose();

private:
    qint64 now() const { return clock_.nowMs(); }
    QCoro::Task<> runNativeVasPollingLoop();
    QCoro::Task<std::optional<QString>> processCardWithNativeVas();
    QCoro::Task<> resumeNow();
    bool shouldProcessScan(const QString& payload) const;
    void noteVasFailure();
    bool hasRecentVasFailure();
    QCoro::Task<bool> pauseLoopFor(int generation, std::function<QCoro::Task<bool>()> action);
    std::optional<QString> scanVeto();

    Clock& clock_;
    const CardReaderLink& link_;
    CardReaderConfiguration& configuration_;
    CardReaderFeedback& feedback_;
    std::shared_ptr<Preferences> preferences_;
    Links links_;
    CardReadCallback onCardRead_;
    bool isPolling_ = false;
    bool pausedForAction_ = false;
    int loopGeneration_ = 0;
    bool processingCard_ = false;
    std::optional<QString> lastPayload_;
    std::optional<qint64> lastScanAt_;
    std::optional<qint64> scanDispatchedAt_;
    std::optional<qint64> lastCliResponseAt_;
    std::optional<QString> lastWalletType_;
    int emptyPolls_ = 0;
    int longPollStreak_ = 0;
    int noReaderErrors_ = 0;
    QList<qint64> vasFailures_;
    ReaderRestartPolicy restartPolicy_;
    bool scanVetoRegistered_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
