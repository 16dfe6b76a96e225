#include "app/providers/card_reader/card_reader_read_loop.h"

#include "app/log/log_categories.h"
#include "app/providers/card_reader/card_reader_configuration.h"
#include "app/providers/card_reader/card_reader_feedback.h"
#include "app/providers/card_reader/card_reader_preferences.h"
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

CardReaderReadLoop::CardReaderReadLoop(Clock& clock, const CardReaderLink& link, CardReaderConfiguration& configuration,
                                       CardReaderFeedback& feedback, std::shared_ptr<Preferences> preferences,
                                       Links links)
    : clock_(clock), link_(link), configuration_(configuration), feedback_(feedback),
      preferences_(std::move(preferences)), links_(std::move(links))
{
}

void CardReaderReadLoop::registerScanVeto()
{
    ACSVasService::bridge().scanVeto = [this] { return scanVeto(); };
    scanVetoRegistered_ = true;
}

void CardReaderReadLoop::dispose()
{
    if (scanVetoRegistered_) {
        ACSVasService::bridge().scanVeto = nullptr;
        scanVetoRegistered_ = false;
    }
    scope_.cancel();
}

void CardReaderReadLoop::dropAfterDisconnect()
{
    isPolling_ = false;
    clearScanState();
    noReaderErrors_ = 0;
}

bool CardReaderReadLoop::holdForRestart()
{
    const bool wasPolling = isPolling_;
    isPolling_ = false;
    pausedForAction_ = wasPolling;
    return wasPolling;
}

void CardReaderReadLoop::resumeAfterRestart()
{
    if (pausedForAction_) {
        isPolling_ = true;
    }
}

void CardReaderReadLoop::start()
{
    if (isPolling_) {
        return;
    }
    isPolling_ = true;
    lastCliResponseAt_ = now();
    emptyPolls_ = 0;
    scope_.start([this] { return runNativeVasPollingLoop(); });
}

void CardReaderReadLoop::stop()
{
    if (!isPolling_) {
        return;
    }
    isPolling_ = false;
    scope_.start([] { return abortNativePolling(); });
}

bool CardReaderReadLoop::shouldProcessScan(const QString& payload) const
{
    return !(lastPayload_ && *lastPayload_ == payload && lastScanAt_ && now() - *lastScanAt_ <= kDuplicateWindowMs);
}

void CardReaderReadLoop::noteVasFailure()
{
    const qint64 moment = now();
    vasFailures_.removeIf([&](qint64 at) { return moment - at > kVasFailureWindowMs; });
    vasFailures_.append(moment);
}

bool CardReaderReadLoop::hasRecentVasFailure()
{
    const qint64 moment = now();
    vasFailures_.removeIf([&](qint64 at) { return moment - at > kVasFailureWindowMs; });
    return !vasFailures_.isEmpty();
}

std::optional<QString> CardReaderReadLoop::scanVeto()
{
    return restartPolicy_.veto(isProcessingScan(), lastScanAt_, now());
}

bool CardReaderReadLoop::isProcessingScan()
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

void CardReaderReadLoop::markCardProcessingComplete()
{
    scanDispatchedAt_.reset();
    processingCard_ = false;
}

void CardReaderReadLoop::clearScanState()
{
    lastPayload_.reset();
    lastScanAt_.reset();
    processingCard_ = false;
    emptyPolls_ = 0;
    longPollStreak_ = 0;
}

bool CardReaderReadLoop::pause()
{
    reader_preferences::saveFlag(preferences_, reader_preferences::kWasInEmulationKey, true);
    if (isPolling_ || pausedForAction_) {
        pausedForAction_ = false;
        stop();
        return true;
    }
    return false;
}

QCoro::Task<> CardReaderReadLoop::resume()
{
    return scope_.run([this] { return resumeNow(); });
}

QCoro::Task<> CardReaderReadLoop::resumeNow()
{
    reader_preferences::saveFlag(preferences_, reader_preferences::kWasInEmulationKey, false);
    if (!link_.connected || isPolling_ || !link_.nativeVasMode) {
        co_return;
    }
    KestruneCliBridge& bridge = ACSVasService::bridge();
    if (bridge.needsReconfiguration() && bridge.isInitialized()) {
        co_await configuration_.configure();
        bridge.clearReconfigurationFlag();
    }
    if (link_.connected && !link_.stopped) {
        start();
    }
}

QCoro::Task<std::optional<QString>> CardReaderReadLoop::processCardWithNativeVas()
{
    const std::optional<CardReaderContext>& context = configuration_.context();
    if (!context) {
        co_return std::nullopt;
    }
    lastWalletType_.reset();
    std::optional<QString> collectorId;
    if (context->account) {
        if (const auto account = context->account()) {
            collectorId = account->collectorId;
        }
    }
    WalletRead read;
    std::exception_ptr failure;
    try {
        QCoro::Task<WalletRead> reading = handleMobileWalletNative(collectorId);
        read = co_await std::move(reading);
    } catch (const std::exception&) {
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
            // Synchronous: no await in its try.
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

QCoro::Task<bool> CardReaderReadLoop::pauseLoopFor(int generation, std::function<QCoro::Task<bool>()> action)
{
    isPolling_ = false;
    pausedForAction_ = true;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    const bool resume = pausedForAction_ && !link_.stopped && link_.connected && generation == loopGeneration_;
    pausedForAction_ = false;
    if (resume) {
        isPolling_ = true;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return isPolling_&& generation == loopGeneration_;
}

QCoro::Task<> CardReaderReadLoop::runNativeVasPollingLoop()
{
    noReaderErrors_ = 0;
    const int generation = ++loopGeneration_;
    int errors = 0;
    const auto running = [&] { return generation == loopGeneration_ && isPolling_ && !link_.stopped; };
    const auto configuration = [this] { return configuration_.configure(); };

    while (running()) {
        if (processingCard_) {
            co_await clock_.sleep(200);
            continue;
        }
        enum class Failure { none, noReader, other } failed = Failure::none;
        QString failureText;
        bool skipToNextTurn = false;
        bool endRun = false;

        if (configuration_.reconfigurePending() && !configuration_.isConfiguring() && !links_.isRestarting() &&
            !scanVeto()) {
            configuration_.clearReconfigurePending();
            bool resumed = false;
            try {
                auto reconfigure = [this] { return configuration_.reconfigureInPlace(); };
                QCoro::Task<bool> pausing = pauseLoopFor(generation, reconfigure);
                resumed = co_await std::move(pausing);
            } catch (const std::exception&) {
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
                    if (!configuration_.isFullyConfigured() && !configuration_.isConfiguring()) {
                        qCInfo(lcConfig).noquote() << QStringLiteral("Deferred Google VAS reconfiguration triggered");
                        holdForConfiguration = true;
                    } else if (longPollStreak_ >= 12 && !configuration_.isConfiguring()) {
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
                            QCoro::Task<ReaderRestartOutcome> recovering = links_.restartInLoop(
                                QStringLiteral("VAS idle recovery: 180 empty polls after a VAS failure"));
                            co_await std::move(recovering);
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
                        const KeyboardWedge wedge = links_.keyboardWedge();
                        if (!phone && wedge) {
                            typed = co_await wedge(*payload, walletType);
                        }
                    }
                    if (typed) {
                        scope_.start([this] { return feedback_.playBeep(true); });
                    } else {
                        scanDispatchedAt_ = now();
                        const CardReadCallback callback = onCardRead_;
                        const QPointer self(this); // the callback may end the holder, and the loop with it
                        callback(*payload, lastWalletType_);
                        if (!self) {
                            co_return;
                        }
                    }
                    processingCard_ = true;
                    co_await clock_.sleep(kProcessingPauseMs);
                    processingCard_ = false;
                    errors = 0;
                }
            } catch (const NoReaderException&) {
                failed = Failure::noReader;
            } catch (const std::exception&) {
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
                co_await links_.readerGone();
                break;
            }
            co_await clock_.sleep(1'000);
            continue;
        }
        if (failed == Failure::other) {
            qCDebug(lcReader).noquote() << "read loop error:" << failureText;
            noReaderErrors_ = 0;
            emptyPolls_ = 0;
            if (errors >= 4) {
                isPolling_ = false;
                co_await links_.readerFailing();
                break;
            }
            co_await clock_.sleep(500);
            ++errors;
            continue;
        }
        if (skipToNextTurn) {
            continue;
        }

        if (running() && ACSVasService::bridge().restartRecommended() && !ACSVasService::bridge().isRestarting()) {
            const bool processing = isProcessingScan();
            if (!restartPolicy_.veto(processing, lastScanAt_, now())) {
                QCoro::Task<ReaderRestartOutcome> restarting =
                    links_.restartInLoop(QStringLiteral("CLI recommended restart (uptime threshold)"));
                const ReaderRestartOutcome outcome = co_await std::move(restarting);
                if (outcome == ReaderRestartOutcome::failed) {
                    break;
                }
                if (outcome == ReaderRestartOutcome::restarted) {
                    continue;
                }
            }
        }
        co_await clock_.sleep(200);
    }
}

} // namespace merovin
