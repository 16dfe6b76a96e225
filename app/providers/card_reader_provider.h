#pragma once

#include "app/providers/card_reader_context.h"
#include "app/services/reader/apple_slot_plan.h"
#include "app/services/reader/bool_notifier.h"
#include "app/services/reader/cli_reader_event.h"
#include "app/services/reader/phone_read_indicator.h"
#include "app/services/reader/presence_signal_tracker.h"
#include "app/services/reader/reader_absence.h"
#include "app/services/reader/reader_hint.h"
#include "app/services/reader/reader_names.h"
#include "app/services/reader/restart_policy.h"
#include "app/services/reader/suspend_detector.h"
#include "app/services/reader/terminal_config_rules.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class KestruneCliBridge;
class Preferences;

// The one application-wide state of the contactless reader: chooses and connects the PC/SC reader through
// the reader tool, runs the read loop, configures the terminal keys on connect, supervises the tool, tracks
// presence, absence and hints, gives the scan feedback and lists the readers. Emits changed() on every
// state change listeners care about and hintRaised() for each (throttled) hint. Its coroutines, those its
// public calls start included, are its own: dispose() (or destruction) ends each at the wait it is in, so it
// may be deleted right after; after dispose() nothing runs and no timer is left. UI thread only; lives for
// the run.
class CardReaderProvider : public QObject {
    Q_OBJECT
public:
    // The payload of a read and its wallet type ("apple", "google", "physical"; none when unknown).
    using CardReadCallback = std::function<void(const QString& payload, const std::optional<QString>& walletType)>;

    // `clock`: none for the process-wide one; `preferences`: none for the process-wide store.
    explicit CardReaderProvider(Clock* clock = nullptr, std::shared_ptr<Preferences> preferences = nullptr,
                                QObject* parent = nullptr);
    ~CardReaderProvider() override;

    // Set by the main shell once it shows; without it no read and no configuration runs.
    void setContext(std::optional<CardReaderContext> context);
    const std::optional<CardReaderContext>& context() const { return context_; }

    void startReading(CardReadCallback callback);
    void stopReading();
    QCoro::Task<> refreshConnection();
    void dispose();
    // A screen may swap the callback for a while and put it back.
    const CardReadCallback& onCardRead() const { return onCardRead_; }
    void setOnCardRead(CardReadCallback callback) { onCardRead_ = std::move(callback); }

    QCoro::Task<bool> connectToSpecificReader(QString identifier, QString type);
    QCoro::Task<QStringList> getAvailablePcscReaders();
    QCoro::Task<QList<ReaderEntry>> getAllAvailableReaders();
    QCoro::Task<bool> reconfigureTerminal();

    bool pauseVasPolling();
    QCoro::Task<> resumeVasPolling();
    void markCardProcessingComplete();
    bool isProcessingScan();

    QCoro::Task<> playBeepForScanResult(bool isValid);
    QCoro::Task<> playRepeatConfirmation(bool isValid);

    QCoro::Task<> onWindowFocused();
    void onWindowBlurred();
    static void noteWindowRaisedByApp();

    // State.
    bool isConnected() const { return isConnected_; }
    const QString& readerIdentifier() const { return readerIdentifier_; }
    QString readerDisplayName() const;
    bool isPolling() const { return isPolling_; }
    bool nativeVasMode() const { return nativeVasMode_; }
    bool supportsEmulation() const { return supportsEmulation_; }
    const std::optional<QString>& lastWalletType() const { return lastWalletType_; }
    bool isDetecting() const { return detectionDepth_ > 0; }
    int detectionDepth() const { return detectionDepth_; }
    bool isCardParked() const;
    bool isStopped() const { return stopped_; }
    const AppleSlotPlan& appleSlotPlan() const { return appleSlotPlan_; }
    const std::optional<ReaderConfigIssue>& configIssue() const { return configIssue_; }
    bool vasFullyConfigured() const { return vasFullyConfigured_; }
    BoolNotifier& phoneReadInProgress() { return phoneIndicator_.value(); }
    BoolNotifier& readerMissing() { return readerMissing_; }
    bool hintsClosed() const { return hintsClosed_; }

    // Replaceable: the preferred PC/SC reader (default: the preference "preferred_pcsc_reader") and the
    // keyboard wedge, which answers whether it typed the payload (default: none, never typed).
    std::function<QString()> preferredReader;
    std::function<QCoro::Task<bool>(QString payload, QString walletType)> keyboardWedge;

    static inline const QString kWasInEmulationKey = QStringLiteral("was_in_emulation_mode");
    static inline const QString kLastConnectedKey = QStringLiteral("desk_reader_last_connected_at");
    static inline const QString kInvalidPassBeepKey = QStringLiteral("enableInvalidPassBeep");
    static inline const QString kPreferredReaderKey = QStringLiteral("preferred_pcsc_reader");

signals:
    void changed();
    void hintRaised(merovin::ReaderHint hint);

private slots:
    void onConfigSourceChangedSlot();

private:
    enum class RestartOutcome { deferred, restarted, failed };

    KestruneCliBridge& bridge() const;
    // A wait on the holder's clock (its scope ends it at dispose()).
    QCoro::Task<> sleepFor(qint64 delayMs) { return clock_.sleep(delayMs); }
    qint64 now() const { return clock_.nowMs(); }
    void notify();
    void notifyUnlessStopped();
    void setPreference(const QString& key, std::optional<bool> value);

    // The bodies of the public calls, run in the holder's scope.
    QCoro::Task<> refreshConnectionNow();
    QCoro::Task<QList<ReaderEntry>> listAllReaders();
    QCoro::Task<> resumeVasPollingNow();
    QCoro::Task<> playBeep(bool isValid);
    QCoro::Task<> playRepeat(bool isValid);
    QCoro::Task<> onWindowFocusedNow();

    // Connection (card_reader_provider.cpp).
    QCoro::Task<> bootstrapReader();
    QCoro::Task<> initializeReader();
    QCoro::Task<> autoConnectToReader();
    // With `connectionFeedback`, the reader beeps and blinks once connected, before the loop starts.
    QCoro::Task<bool> connectReader(QString identifier, QString type, bool connectionFeedback);
    QCoro::Task<std::optional<Json>> readReaderInfoForCurrentCli();
    void startReaderDetectionPolling();
    void stopReaderDetectionPolling();
    QCoro::Task<> detectionTick();
    QCoro::Task<> handleReaderDisconnected();
    void handleCliProcessDied();
    void handleDriverEscapeUnsupported(const QString& readerName);
    QCoro::Task<> attemptReaderReconnection();
    void noteReaderConnectedHere();
    void loadReaderLastConnected();
    void registerBridgeHooks();
    void clearBridgeHooks();

    // Read loop (card_reader_provider_loop.cpp).
    void startNativeVasPolling();
    void stopNativeVasPolling();
    QCoro::Task<> runNativeVasPollingLoop();
    QCoro::Task<std::optional<QString>> processCardWithNativeVas();
    bool shouldProcessScan(const QString& payload) const;
    void noteVasFailure();
    bool hasRecentVasFailure();
    QCoro::Task<bool> pauseLoopFor(int generation, std::function<QCoro::Task<bool>()> action);
    std::optional<QString> scanVeto();
    void clearScanState();
    QCoro::Task<> triggerVasIdleRecovery();

    // Terminal configuration (card_reader_provider_config.cpp).
    QCoro::Task<bool> configureTerminalOnConnect();
    void beginDetection();
    void endDetection();
    AppleSlotPlan planAppleSlotsNow() const;
    void setAppleSlotPlan(const AppleSlotPlan& plan);
    void logAppleSlotPlan(const AppleSlotPlan& plan, const TemplateList& templates) const;
    void updateConfigIssue(const ReaderAccountInputs& inputs);
    void watchConfigSources();
    void unwatchConfigSources();
    void onConfigSourceChanged();
    void onConfigDebounceEnded();
    bool configSourcesMoved() const;
    QCoro::Task<bool> reconfigureInPlace();

    // Supervision (card_reader_provider_supervision.cpp).
    QCoro::Task<RestartOutcome> restartCli(QString reason, bool inPollingLoop = false);
    void startHealthMonitoring();
    void stopHealthMonitoring();
    void startVasRefreshTimer();
    QCoro::Task<> healthTick();
    QCoro::Task<> performHealthCheck();
    void startSuspendDetection();
    QCoro::Task<> checkForSuspend();
    QCoro::Task<> maybeIdleHygieneRefresh();
    QCoro::Task<> evaluatePresence(QString trigger);

    // Presence, absence and hints (card_reader_provider_presence.cpp).
    void emitHint(ReaderHint hint);
    void onCliReaderEvent(const CliReaderEvent& event);
    void schedulePresenceEvaluation();
    void syncReaderMissing();
    QCoro::Task<> checkReaderListing(QString reason);
    QCoro::Task<> noteReaderListing(Json status, QString reason);

    // Feedback (card_reader_provider_feedback.cpp).
    bool readerPresentForFeedback() const;
    QCoro::Task<> sendPhysicalScanBeep();
    QCoro::Task<> sendInvalidPassBuzzer();
    QCoro::Task<> resetLedAfter(qint64 delayMs);

    Clock& clock_;
    std::shared_ptr<Preferences> preferences_;
    std::optional<CardReaderContext> context_;

    bool isConnected_ = false;
    QString readerIdentifier_;
    bool stopped_ = false;
    CardReadCallback onCardRead_;
    std::optional<QString> lastPayload_;
    std::optional<qint64> lastScanAt_;
    bool processingCard_ = false;
    TimerHandle healthTimer_;
    TimerHandle vasRefreshTimer_;
    int healthFailures_ = 0;
    std::optional<qint64> lastAutoConnectAttempt_;
    bool connecting_ = false;
    std::optional<QString> lastWalletType_;
    bool isPolling_ = false;
    bool nativeVasMode_ = false;
    bool pausedForAction_ = false;
    bool vasFullyConfigured_ = false;
    bool configuring_ = false;
    std::optional<qint64> lastCliResponseAt_;
    std::optional<qint64> disconnectedSince_;
    bool absenceWarned_ = false;
    bool supportsEmulation_ = false;
    int emptyPolls_ = 0;
    int longPollStreak_ = 0;
    QList<qint64> vasFailures_;
    std::optional<qint64> blurredAt_;
    int detectionDepth_ = 0;
    ReaderRestartPolicy restartPolicy_;
    std::optional<qint64> scanDispatchedAt_;
    SuspendDetector suspendDetector_;
    TimerHandle suspendTimer_;
    PresenceSignalTracker presenceTracker_;
    QMetaObject::Connection eventSubscription_;
    bool presenceEvaluationScheduled_ = false;
    TimerHandle presenceEvaluationTimer_;
    PhoneReadIndicator phoneIndicator_;
    ReaderAbsenceTracker absenceTracker_;
    BoolNotifier readerMissing_;
    TimerHandle absenceRecheckTimer_;
    bool readerListed_ = true;
    bool readerSeenHere_ = false;
    std::optional<qint64> readerLastConnectedAt_;
    IdleHygienePolicy idlePolicy_;
    std::optional<qint64> lastHygieneRefreshAt_;
    std::optional<qint64> connectedAt_;
    bool restarting_ = false;
    qint64 loggedCliPid_ = -1;
    int loopGeneration_ = 0;
    std::optional<QString> appliedConfigFingerprint_;
    TimerHandle configDebounceTimer_;
    QList<QMetaObject::Connection> sourceConnections_;
    QPointer<QObject> watchedUser_;
    QPointer<QObject> watchedTemplates_;
    QPointer<QObject> watchedSelection_;
    bool hintsClosed_ = false;
    QMap<ReaderHint, qint64> lastHintAt_;
    AppleSlotPlan appleSlotPlan_;
    std::optional<ReaderConfigIssue> configIssue_;
    TimerHandle detectionTimer_;
    bool watchingActiveSet_ = false;
    QMetaObject::Connection activeSetConnection_;
    bool reconfigurePending_ = false;
    int noReaderErrors_ = 0;
    QMetaObject::Connection selfListener_;
    bool scanVetoRegistered_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
