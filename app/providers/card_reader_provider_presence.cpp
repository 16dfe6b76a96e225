// Reader events of the state holder: presence signals for the deaf-reader detector, the phone read
// indicator, hints for the desk, and whether the expected reader is missing.
#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/kestrune_cli_bridge.h"

namespace merovin {

namespace {

constexpr qint64 kHintThrottleMs = 3'000;

} // namespace

void CardReaderProvider::emitHint(ReaderHint hint)
{
    if (hintsClosed_) {
        return;
    }
    const qint64 moment = now();
    if (const auto last = lastHintAt_.find(hint); last != lastHintAt_.end() && moment - *last < kHintThrottleMs) {
        return;
    }
    lastHintAt_[hint] = moment;
    emit hintRaised(hint);
}

void CardReaderProvider::onCliReaderEvent(const CliReaderEvent& event)
{
    if (stopped_) {
        return;
    }
    const qint64 time = event.time.isValid() ? event.time.toMSecsSinceEpoch() : now();
    switch (event.kind) {
    case CliReaderEventKind::read:
        presenceTracker_.noteRead(time);
        if (event.isPhone) {
            emitHint(ReaderHint::phoneWithoutPass);
        }
        if (!readerListed_) {
            readerListed_ = true;
            syncReaderMissing();
        }
        return;
    case CliReaderEventKind::applePresence:
        presenceTracker_.noteSignal(PresenceSignal::appleCallback, time, event.detail);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::connectFailure:
        presenceTracker_.noteSignal(PresenceSignal::connectFailure, time, event.detail);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::getUidFailed:
        presenceTracker_.noteSignal(PresenceSignal::getUidFailed, time, event.atr);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::vasProtocolError: {
        presenceTracker_.noteSignal(PresenceSignal::vasProtocolError, time, event.detail);
        const QString detail = event.detail.value_or(QString());
        if (detail.endsWith(QStringLiteral("VasCommunicationError")) ||
            detail.endsWith(QStringLiteral("VasDecryptError"))) {
            emitHint(ReaderHint::holdPhoneStill);
        }
        schedulePresenceEvaluation();
        return;
    }
    case CliReaderEventKind::cardReadFailed:
        emitHint(ReaderHint::readFailedTryAgain);
        return;
    case CliReaderEventKind::cardParked:
        emitHint(ReaderHint::cardParked);
        return;
    case CliReaderEventKind::userIntervention:
        emitHint(ReaderHint::unlockPhoneAndRetry);
        return;
    case CliReaderEventKind::readerOffline: {
        const QString detail = event.detail.value_or(QString());
        qCInfo(lcReader).noquote() << QStringLiteral("reader offline (") + detail +
                                          QStringLiteral(
                                              ") — the reader or the Windows Smart Card service dropped out");
        phoneIndicator_.readEnded();
        emitHint(ReaderHint::reconnecting);
        scope_.start([this, detail] { return checkReaderListing(QStringLiteral("fatal SCard code ") + detail); });
        return;
    }
    case CliReaderEventKind::readerRecovered:
        qCInfo(lcReader).noquote() << QStringLiteral("Reader recovered — clearing reader-offline alert");
        emitHint(ReaderHint::recovered);
        return;
    case CliReaderEventKind::phoneDetected:
        phoneIndicator_.phoneDetected();
        return;
    case CliReaderEventKind::readEnded:
        phoneIndicator_.readEnded();
        return;
    }
}

void CardReaderProvider::schedulePresenceEvaluation()
{
    if (presenceEvaluationScheduled_) {
        return;
    }
    presenceEvaluationScheduled_ = true;
    presenceEvaluationTimer_ = clock_.singleShot(0, [this] {
        presenceEvaluationScheduled_ = false;
        scope_.start([this] { return evaluatePresence(QStringLiteral("presence signal")); });
    });
}

void CardReaderProvider::syncReaderMissing()
{
    if (stopped_) {
        return;
    }
    const qint64 moment = now();
    const bool expected = readerExpectedHere(readerSeenHere_, readerLastConnectedAt_, moment);
    const bool missing = isConnected_ ? !readerListed_ : true;
    const bool absent = absenceTracker_.update(missing, expected, moment);
    absenceRecheckTimer_.cancel();
    if (const auto left = absenceTracker_.recheckIn(moment, expected)) {
        absenceRecheckTimer_ = clock_.singleShot(*left, [this] { syncReaderMissing(); });
    }
    if (absent == readerMissing_.value()) {
        return;
    }
    readerMissing_.setValue(absent);
    if (absent) {
        const qint64 since = absenceTracker_.missingSince().value_or(moment);
        qCInfo(lcReader).noquote() << QStringLiteral("reader missing for %1s (").arg((moment - since) / 1000) +
                                          (isConnected_ ? QStringLiteral("PC/SC lists no reader")
                                                        : QStringLiteral("no reader connected")) +
                                          QStringLiteral(") — still looking for it every 2 s");
    } else {
        qCInfo(lcReader).noquote() << QStringLiteral("reader back");
    }
}

QCoro::Task<> CardReaderProvider::checkReaderListing(QString reason)
{
    co_await sleepFor(1'000);
    if (stopped_ || !isConnected_ || !bridge().isInitialized() || bridge().isRestarting() || restarting_ ||
        configuring_) {
        co_return;
    }
    const auto status = co_await bridge().probeStatus(3'000);
    if (status) {
        co_await noteReaderListing(*status, reason);
    }
}

QCoro::Task<> CardReaderProvider::noteReaderListing(Json status, QString reason)
{
    const auto present = jsonBool(status, "readerPresent");
    if (!present) {
        co_return;
    }
    if (*present) {
        if (!readerListed_) {
            readerListed_ = true;
            syncReaderMissing();
        }
        co_return;
    }
    if (readerListed_) {
        qCInfo(lcReader).noquote() << QStringLiteral("get_status: PC/SC lists no reader (") + reason +
                                          QStringLiteral(") — checking again in 3 s");
    }
    readerListed_ = false;
    syncReaderMissing();
    co_await sleepFor(3'000);
    if (stopped_ || !isConnected_ || !bridge().isInitialized() || bridge().isRestarting() || restarting_) {
        co_return;
    }
    const auto again = co_await bridge().probeStatus(3'000);
    if (!again) {
        co_return;
    }
    const auto presentAgain = jsonBool(*again, "readerPresent");
    if (presentAgain == false) {
        qCInfo(lcReader).noquote() << QStringLiteral("PC/SC still lists no reader (") + reason +
                                          QStringLiteral(") — handling it as disconnected; detection polls every 2 s");
        co_await handleReaderDisconnected();
    } else if (presentAgain == true) {
        readerListed_ = true;
        syncReaderMissing();
    }
}

} // namespace merovin
