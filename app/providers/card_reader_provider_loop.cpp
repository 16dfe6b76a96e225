// The read loop of the reader state holder: one read at a time, duplicates dropped, each read handed to the
// keyboard wedge or the card-read callback, the loop held for configurations and restarts.
#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "app/utils/exception_text.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kDuplicateWindowMs = 2'000;
constexpr qint64 kProcessingPauseMs = 1'500;
constexpr qint64 kProcessingWindowMs = 30'000;
constexpr qint64 kVasFailureWindowMs = 300'000;
constexpr qint64 kLongPollMs = 4'500;

QCoro::Task<> cancelRunningFeedback()
{
    co_await ACSVasService::cancelFeedback();
}

} // namespace

void CardReaderProvider::startNativeVasPolling()
{
    if (isPolling_) {
        return;
    }
    isPolling_ = true;
    lastCliResponseAt_ = now();
    emptyPolls_ = 0;
    scope_.start([this] { return runNativeVasPollingLoop(); });
}

void CardReaderProvider::stopNativeVasPolling()
{
    if (!isPolling_) {
        return;
    }
    isPolling_ = false;
    scope_.start([] { return abortNativePolling(); });
}

bool CardReaderProvider::shouldProcessScan(const QString& payload) const
{
    return !(lastPayload_ && *lastPayload_ == payload && lastScanAt_ && now() - *lastScanAt_ <= kDuplicateWindowMs);
}

void CardReaderProvider::noteVasFailure()
{
    const qint64 moment = now();
    vasFailures_.removeIf([&](qint64 at) { return moment - at > kVasFailureWindowMs; });
    vasFailures_.append(moment);
}

bool CardReaderProvider::hasRecentVasFailure()
{
    const qint64 moment = now();
    vasFailures_.removeIf([&](qint64 at) { return moment - at > kVasFailureWindowMs; });
    return !vasFailures_.isEmpty();
}

std::optional<QString> CardReaderProvider::scanVeto()
{
    return restartPolicy_.veto(isProcessingScan(), lastScanAt_, now());
}

bool CardReaderProvider::isProcessingScan()
{
    if (!scanDispatchedAt_) {
        return false;
    }
    if (now() - *scanDispatchedAt_ > kProcessingWindowMs) {
        scanDispatchedAt_.reset();
        return false;
    }
    return true;
}

void CardReaderProvider::markCardProcessingComplete()
{
    scanDispatchedAt_.reset();
    processingCard_ = false;
}

void CardReaderProvider::clearScanState()
{
    lastPayload_.reset();
    lastScanAt_.reset();
    processingCard_ = false;
    emptyPolls_ = 0;
    longPollStreak_ = 0;
}

QCoro::Task<> CardReaderProvider::triggerVasIdleRecovery()
{
    co_await restartCli(QStringLiteral("VAS idle recovery: 180 empty polls after a VAS failure"), true);
}

bool CardReaderProvider::pauseVasPolling()
{
    setPreference(kWasInEmulationKey, true);
    if (isPolling_ || pausedForAction_) {
        pausedForAction_ = false;
        stopNativeVasPolling();
        return true;
    }
    return false;
}

QCoro::Task<> CardReaderProvider::resumeVasPolling()
{
    return scope_.run([this] { return resumeVasPollingNow(); });
}

QCoro::Task<> CardReaderProvider::resumeVasPollingNow()
{
    setPreference(kWasInEmulationKey, false);
    if (!isConnected_ || isPolling_ || !nativeVasMode_) {
        co_return;
    }
    if (bridge().needsReconfiguration() && bridge().isInitialized()) {
        co_await configureTerminalOnConnect();
        bridge().clearReconfigurationFlag();
    }
    if (isConnected_ && !stopped_) {
        startNativeVasPolling();
    }
}

QCoro::Task<std::optional<QString>> CardReaderProvider::processCardWithNativeVas()
{
    if (!context_) {
        co_return std::nullopt;
    }
    lastWalletType_.reset();
    std::optional<QString> collectorId;
    if (context_->account) {
        if (const auto account = context_->account()) {
            collectorId = account->collectorId;
        }
    }
    WalletRead read;
    std::exception_ptr failure;
    try {
        read = co_await handleMobileWalletNative(collectorId);
    } catch (...) {
        rethrowIfCancelled();
        failure = std::current_exception();
    }
    lastCliResponseAt_ = now();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const NoReaderException&) {
            throw;
        } catch (const SmartTapException&) {
            lastWalletType_ = QStringLiteral("google");
            co_return QStringLiteral("ERROR:USER_CHOOSE_PASS");
        } catch (...) {
            const QString text = exceptionText(std::current_exception());
            for (const char* marker : {"VasCommunicationError", "VasDecryptError", "google_error", "apple_error"}) {
                if (text.contains(QLatin1String(marker))) {
                    noteVasFailure();
                    break;
                }
            }
            co_return std::nullopt;
        }
    }
    if (!read.first || !read.second) {
        co_return std::nullopt;
    }
    lastWalletType_ = read.second;
    co_return read.first;
}

QCoro::Task<bool> CardReaderProvider::pauseLoopFor(int generation, std::function<QCoro::Task<bool>()> action)
{
    isPolling_ = false;
    pausedForAction_ = true;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        rethrowIfCancelled();
        failure = std::current_exception();
    }
    const bool resume = pausedForAction_ && !stopped_ && isConnected_ && generation == loopGeneration_;
    pausedForAction_ = false;
    if (resume) {
        isPolling_ = true;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return isPolling_&& generation == loopGeneration_;
}

QCoro::Task<> CardReaderProvider::runNativeVasPollingLoop()
{
    noReaderErrors_ = 0;
    const int generation = ++loopGeneration_;
    int errors = 0;
    const auto running = [&] { return generation == loopGeneration_ && isPolling_ && !stopped_; };
    const auto configuration = [this] { return configureTerminalOnConnect(); };

    while (running()) {
        if (processingCard_) {
            co_await sleepFor(200);
            continue;
        }
        enum class Failure { none, noReader, other } failed = Failure::none;
        QString failureText;
        bool skipToNextTurn = false;
        bool endRun = false;

        if (reconfigurePending_ && !configuring_ && !restarting_ && !scanVeto()) {
            reconfigurePending_ = false;
            bool resumed = false;
            try {
                resumed = co_await pauseLoopFor(generation, [this] { return reconfigureInPlace(); });
            } catch (...) {
                rethrowIfCancelled();
                failed = Failure::other;
                failureText = exceptionText(std::current_exception());
            }
            if (failed == Failure::none) {
                if (!resumed) {
                    break;
                }
                continue;
            }
        }

        if (failed == Failure::none) {
            try {
                const qint64 started = now();
                const auto payload = co_await processCardWithNativeVas();
                const qint64 duration = now() - started;
                if (!payload || !onCardRead_) {
                    ++emptyPolls_;
                    longPollStreak_ = duration >= kLongPollMs ? longPollStreak_ + 1 : 0;
                    bool holdForConfiguration = false;
                    if (!vasFullyConfigured_ && !configuring_) {
                        qCInfo(lcConfig).noquote() << QStringLiteral("Deferred Google VAS reconfiguration triggered");
                        holdForConfiguration = true;
                    } else if (longPollStreak_ >= 12 && !configuring_) {
                        if (hasRecentVasFailure()) {
                            qCInfo(lcConfig).noquote()
                                << QStringLiteral("Stuck Google recovery after %1 long timeouts").arg(longPollStreak_);
                            longPollStreak_ = 0;
                            holdForConfiguration = true;
                        } else {
                            longPollStreak_ = 0;
                        }
                    }
                    if (holdForConfiguration) {
                        const bool resumed = co_await pauseLoopFor(generation, configuration);
                        if (!resumed) {
                            endRun = true;
                        } else {
                            emptyPolls_ = 0;
                            errors = 0;
                            skipToNextTurn = true;
                        }
                    } else if (emptyPolls_ >= 180) {
                        if (hasRecentVasFailure()) {
                            qCInfo(lcReader).noquote()
                                << QStringLiteral("VAS idle recovery after %1 empty responses").arg(emptyPolls_);
                            emptyPolls_ = 0;
                            co_await triggerVasIdleRecovery();
                            errors = 0;
                            skipToNextTurn = true;
                        } else {
                            emptyPolls_ = 0;
                        }
                    }
                    if (!skipToNextTurn && !endRun) {
                        errors = 0;
                    }
                } else if (shouldProcessScan(*payload)) {
                    scope_.start([] { return cancelRunningFeedback(); });
                    lastPayload_ = payload;
                    lastScanAt_ = now();
                    noReaderErrors_ = 0;
                    emptyPolls_ = 0;
                    longPollStreak_ = 0;
                    vasFailures_.clear();
                    const bool askForAction = payload->startsWith(QStringLiteral("ERROR:"));
                    if (askForAction) {
                        qCInfo(lcScan).noquote() << lastWalletType_.value_or(QStringLiteral("google")) +
                                                        QStringLiteral(" asks for action on the phone (") +
                                                        payload->mid(6) + QStringLiteral(") — not a read");
                    } else {
                        qCInfo(lcScan).noquote() << QStringLiteral("card read (") +
                                                        lastWalletType_.value_or(QStringLiteral("physical")) +
                                                        QStringLiteral(") payload_tail=") + payload->right(8);
                    }
                    bool typed = false;
                    if (!askForAction) {
                        const QString walletType = lastWalletType_.value_or(QStringLiteral("physical"));
                        const bool phone = walletType == QLatin1String("physical") && physicalReadIsPhone(*payload);
                        if (!phone && keyboardWedge) {
                            auto wedge = keyboardWedge;
                            typed = co_await wedge(*payload, walletType);
                        }
                    }
                    if (typed) {
                        scope_.start([this] { return playBeep(true); });
                    } else {
                        scanDispatchedAt_ = now();
                        const CardReadCallback callback = onCardRead_;
                        const QPointer self(this); // the callback may end the holder
                        callback(*payload, lastWalletType_);
                        if (!self) {
                            co_return;
                        }
                    }
                    processingCard_ = true;
                    co_await sleepFor(kProcessingPauseMs);
                    processingCard_ = false;
                    errors = 0;
                }
            } catch (const NoReaderException&) {
                failed = Failure::noReader;
            } catch (...) {
                rethrowIfCancelled();
                failed = Failure::other;
                failureText = exceptionText(std::current_exception());
            }
        }

        if (endRun) {
            break;
        }
        if (failed == Failure::noReader) {
            ++noReaderErrors_;
            emptyPolls_ = 0;
            if (noReaderErrors_ > 2) {
                co_await handleReaderDisconnected();
                break;
            }
            co_await sleepFor(1'000);
            continue;
        }
        if (failed == Failure::other) {
            qCDebug(lcReader).noquote() << "read loop error:" << failureText;
            noReaderErrors_ = 0;
            emptyPolls_ = 0;
            if (errors >= 4) {
                isPolling_ = false;
                isConnected_ = false;
                nativeVasMode_ = false;
                readerIdentifier_.clear();
                if (!stopped_) {
                    notify();
                    co_await sleepFor(2'000);
                    if (!stopped_) {
                        co_await autoConnectToReader();
                        if (!isConnected_ && !stopped_) {
                            startReaderDetectionPolling();
                        }
                    }
                }
                break;
            }
            co_await sleepFor(500);
            ++errors;
            continue;
        }
        if (skipToNextTurn) {
            continue;
        }

        if (running() && bridge().restartRecommended() && !bridge().isRestarting()) {
            const bool processing = isProcessingScan();
            if (!restartPolicy_.veto(processing, lastScanAt_, now())) {
                const RestartOutcome outcome =
                    co_await restartCli(QStringLiteral("CLI recommended restart (uptime threshold)"), true);
                if (outcome == RestartOutcome::failed) {
                    break;
                }
                if (outcome == RestartOutcome::restarted) {
                    continue;
                }
            }
        }
        co_await sleepFor(200);
    }
}

} // namespace merovin
