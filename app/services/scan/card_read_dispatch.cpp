/*
 * Takes a card read from the reader through checks, repeat detection and validation to its sound,
 * dialog or error toast. Reads and their feedback run in `scope_`; the repeat guard, the error
 * count and the time of the last token refresh carry over from one read to the next. The reader
 * must be told when processing of a card is complete, so the early exits do it directly, while
 * reads that reach feedback leave it to the feedback task. Failures end in handleFailure(), which
 * can also refresh the sign-in token.
 */
#include "app/services/scan/card_read_dispatch.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/log/log_categories.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

namespace {

void trace(const QString& line)
{
    qCDebug(lcScan).noquote() << line;
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

CardReadDispatch::CardReadDispatch(ScanDispatchShell& shell, ScanReaderFeedback* reader, ScanValidation validate,
                                   std::shared_ptr<Preferences> preferences)
    : shell_(shell), reader_(reader), validate_(std::move(validate)), preferences_(std::move(preferences))
{
}

void CardReadDispatch::endProcessing()
{
    if (reader_) {
        reader_->markCardProcessingComplete();
    }
}

// `startedAtMs` must come from monotonicMs(), as handleReadCatching() takes it; the nowMs() values
// used for the guard and the token refresh are not interchangeable with it.
void CardReadDispatch::logOutcome(qint64 startedAtMs, const QString& label, const QString& payload,
                                  const std::optional<QString>& walletType) const
{
    qCInfo(lcScan).noquote() << scanOutcomeLogLine(Clock::instance().monotonicMs() - startedAtMs, label, payload,
                                                   walletType);
}

// Does not wait for the sound, so the dialog can appear while it plays.
void CardReadDispatch::startFeedback(QCoro::Task<> feedback, QString errorTrace)
{
    // The task is moved out, so this lambda can run just once. It is no coroutine itself:
    // finishFeedback() takes its arguments by value and keeps them in its own frame after the
    // lambda returns.
    scope_.start([this, feedback = std::move(feedback), errorTrace]() mutable {
        return finishFeedback(std::move(feedback), errorTrace);
    });
}

QCoro::Task<> CardReadDispatch::finishFeedback(QCoro::Task<> feedback, QString errorTrace)
{
    try {
        co_await std::move(feedback);
    } catch (const std::exception&) {
        trace(errorTrace + exceptionText(std::current_exception()));
    }
    // Reached after a failed sound as well, since a feedback error must not leave the reader
    // waiting for the card to complete.
    if (reader_) {
        reader_->markCardProcessingComplete();
    }
}

QCoro::Task<> CardReadDispatch::handleCardRead(QString payload)
{
    return scope_.run([this, payload] { return handleReadCatching(payload); });
}

// Last stop for errors that handleRead() does not route to handleFailure(), such as one thrown
// before its main try or by handleFailure() itself. The processing mark is released here too.
QCoro::Task<> CardReadDispatch::handleReadCatching(QString payload)
{
    const qint64 startedAt = Clock::instance().monotonicMs();
    try {
        co_await handleRead(std::move(payload), startedAt);
    } catch (const std::exception&) {
        trace(QStringLiteral("Card read ended by an error: ") + exceptionText(std::current_exception()));
        try {
            endProcessing();
        } catch (...) {
            // Synchronous: no await in its try.
        }
    }
}

QCoro::Task<> CardReadDispatch::handleRead(QString payload, qint64 startedAt)
{
    if (!shell_.isMounted()) {
        trace(QStringLiteral("Card read skipped: the shell is not mounted"));
        endProcessing();
        co_return;
    }
    // Past this point `reader_` is used without a check. There is no completion to report on this
    // exit, because endProcessing() needs a reader too.
    if (!reader_) {
        trace(QStringLiteral("Card read skipped: no reader provider"));
        co_return;
    }
    try {
        if (shell_.routeLocation() == QLatin1String("/login")) {
            trace(QStringLiteral("Card read skipped on the login screen"));
            endProcessing();
            co_return;
        }
    } catch (...) {
        // Synchronous: no await in its try.
        trace(QStringLiteral("Card read skipped: the route could not be read: ") +
              exceptionText(std::current_exception()));
        endProcessing();
        co_return;
    }
    // Acts as a gate: without a catalogue the read ends before listeners are started or anything
    // is validated.
    const AppLocalizations* l10n = shell_.catalogue();
    if (!l10n) {
        endProcessing();
        co_return;
    }
    shell_.startReaderFeedbackListeners();

    std::optional<QString> walletType;
    bool feedbackStarted = false;
    // co_await is not allowed inside a catch handler, so the error is kept here and handled after
    // the try block.
    std::exception_ptr failure;
    try {
        walletType = reader_->lastWalletType();
        trace(QStringLiteral("Validating card read: ") + payload);
        // These payloads are signals rather than card data, so they leave before the repeat guard
        // and the validation can see them.
        if (payload == QLatin1String("ERROR:USER_CHOOSE_PASS") || payload == QLatin1String("ERROR:USER_INTERVENTION")) {
            trace(QStringLiteral("Google Wallet asks for action on the phone"));
            shell_.showReaderHint(ScanReadHint::unlockPhoneAndRetry);
            endProcessing();
            co_return;
        }
        trace(QStringLiteral("Wallet type: ") + walletType.value_or(QStringLiteral("none")));
        // A missing wallet type is treated as a physical card for the phone check, while
        // `walletType` itself stays none for the validation and the log.
        const QString wallet = walletType.value_or(QStringLiteral("physical"));
        if (wallet == QLatin1String("physical") && reader_->physicalReadIsPhone(payload)) {
            shell_.showReaderHint(ScanReadHint::phoneWithoutPass);
            logOutcome(startedAt, QStringLiteral("phone_no_pass"), payload, walletType);
            endProcessing();
            co_return;
        }
        // The opened store is not kept in the member, so a dispatch built without preferences
        // opens it again for each read that gets this far.
        std::shared_ptr<Preferences> preferences = preferences_;
        if (!preferences) {
            preferences = co_await PreferencesStore::open();
        }
        // Opening the preferences may have suspended, and the shell can have gone in the meantime.
        if (!shell_.isMounted()) {
            endProcessing();
            co_return;
        }
        // Must precede begin(), so that this read is already judged by the stored window.
        guard_.setWindowMs(ReaderRepeatGuard<PassValidationResult>::windowFromSeconds(
            preferences->getInt(QStringLiteral("repeat_tap_window_seconds"))));
        const bool stampOnTap = preferences->getBool(QStringLiteral("stamp_on_every_tap")).value_or(false);
        const bool stack = preferences->getBool(QStringLiteral("stackScanDialogs")).value_or(false);

        const auto decision = guard_.begin(payload, Clock::instance().nowMs());
        // Completion is not reported here: the read still being validated does that through its
        // own feedback or failure path, and reporting it now would release the reader too early.
        if (decision.verdict == RepeatVerdict::inFlight) {
            trace(QStringLiteral("The same card read is already being validated"));
            co_return;
        }
        // Replays the earlier outcome without validating again. The feedback task reports
        // completion, and `ageMs` lets the shell show how old the result is.
        if (decision.verdict == RepeatVerdict::repeat) {
            logOutcome(startedAt, QStringLiteral("repeat"), payload, walletType);
            startFeedback(reader_->playRepeatConfirmation(decision.result->isValid),
                          QStringLiteral("Repeat confirmation failed (not fatal): "));
            shell_.showRepeatedResult(payload, *decision.result, decision.ageMs, stack);
            co_return;
        }

        PassValidationResult result;
        try {
            QCoro::Task<PassValidationResult> validating = validate_(payload, walletType, stampOnTap);
            result = co_await std::move(validating);
        } catch (...) {
            // Releases the payload for any exception, cancellation included; otherwise it would
            // stay registered as in flight and later taps of the same card would be dropped.
            guard_.abandon(payload);
            throw;
        }
        // Results without a pass id and database errors are not remembered, so the next tap is
        // validated afresh instead of being answered as a repeat.
        const bool remember = result.passId.has_value() && result.rejectionReason != PassRejectionReason::databaseError;
        guard_.complete(payload, Clock::instance().nowMs(), remember, result);
        // Hints and repeats return before this line and leave the count alone: a failure, a repeat
        // and another failure make two in a row. A rejected pass does reset it, since the
        // validation itself worked.
        consecutiveScanErrors_ = 0;
        trace(QStringLiteral("Validation done, valid: ") + flag(result.isValid));
        logOutcome(
            startedAt,
            scanOutcomeOf(result.isValid, result.rejectionReason
                                              ? std::optional<QString>(passRejectionReasonName(*result.rejectionReason))
                                              : std::nullopt),
            payload, walletType);
        trace(QStringLiteral("Playing the scan result feedback, valid: ") + flag(result.isValid));
        // From here on the feedback task reports completion, so a dialog that throws must not make
        // handleFailure() report it a second time.
        feedbackStarted = true;
        startFeedback(reader_->playBeepForScanResult(result.isValid),
                      QStringLiteral("Scan result feedback failed (not fatal): "));
        // The read lasts until the dialog task ends. An error from it is handled like a failed
        // scan and counts as the first in a row, the count having just been reset.
        QCoro::Task<> showing = shell_.showScanResultDialog(payload, result, stack);
        co_await std::move(showing);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<> handling = handleFailure(payload, walletType, startedAt, failure, feedbackStarted);
        co_await std::move(handling);
    }
}

QCoro::Task<> CardReadDispatch::handleFailure(QString payload, std::optional<QString> walletType, qint64 startedAt,
                                              std::exception_ptr error, bool feedbackStarted)
{
    const int count = ++consecutiveScanErrors_;
    const QString text = exceptionText(error);
    trace(QStringLiteral("Card read failed (#%1 in a row): %2").arg(count).arg(text));
    logOutcome(startedAt, QStringLiteral("invalid(error)"), payload, walletType);
    qCWarning(lcError).noquote() << QStringLiteral("Scan validation failed: ") + text;
    if (!feedbackStarted) {
        endProcessing();
    }
    const qint64 now = Clock::instance().nowMs();
    // The third failure in a row refreshes at once if none was tried before; a fourth soon after
    // does not. The division drops part seconds, so the gap must reach one full second more than
    // the interval.
    if (count >= 3 &&
        (!lastAuthRecoveryAtMs_ || (now - *lastAuthRecoveryAtMs_) / 1000 > kAuthRecoveryIntervalSeconds)) {
        // Set before the attempt, so a skipped or failed refresh also uses up the interval and a
        // run of failures cannot trigger one per tap.
        lastAuthRecoveryAtMs_ = now;
        trace(QStringLiteral("Refreshing the sign-in token after %1 failures in a row").arg(count));
        if (!shell_.hasCurrentUser()) {
            trace(QStringLiteral("No signed-in user: token refresh skipped"));
        } else {
            try {
                co_await shell_.forceIdTokenRefresh();
                trace(QStringLiteral("Sign-in token refreshed"));
            } catch (const std::exception&) {
                // A failed refresh is just traced; the user still gets the toast for the scan
                // error below.
                trace(QStringLiteral("Sign-in token refresh failed: ") + exceptionText(std::current_exception()));
            }
        }
    }
    // The refresh may have suspended, so the shell is checked again before a toast is shown.
    if (!shell_.isMounted()) {
        co_return;
    }
    try {
        const AppLocalizations* l10n = shell_.catalogue();
        const QString friendly = friendlyErrorMessage(error);
        // Depends on the count alone, so the longer toast also appears when the refresh was
        // skipped because of the interval or a missing user.
        if (count >= 3) {
            const QString repeated = l10n ? texts::scanValidationFailedRepeatedly(*l10n, count, friendly)
                                          : QStringLiteral("Pass check failed %1 times in a row — reconnecting… (%2)")
                                                .arg(count)
                                                .arg(friendly);
            shell_.showErrorToast(repeated, 10'000);
        } else {
            shell_.showErrorToast(friendly, 4'000);
        }
    } catch (...) {
        // Synchronous: no await in its try.
        trace(QStringLiteral("The error toast could not be shown: ") + exceptionText(std::current_exception()));
    }
}

} // namespace merovin
