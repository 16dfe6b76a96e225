/*
 * Carries a card read from its payload to the answer on screen. A read enters as a task in the
 * scope and goes to the dispatch, which calls back into this class to validate it and to show the
 * outcome. Validation gathers the account, stores and window callbacks from the context, runs the
 * scan, then may stamp the card. The shell and the context are held weakly, as tasks wait in
 * between and either can be gone when they resume.
 */
#include "app/main/shell_scan_dispatch.h"

#include "app/log/log_categories.h"
#include "app/main/dialog_scan_answer_presenter.h"
#include "app/main/scan_answer_naming.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/main/main_shell.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/pass_validator_inputs.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/member_rights.h"
#include "app/screens/reader/shell_reader_feedback.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/loyalty/loyalty_tap_service.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/services/scan/card_scanning.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/os/window_control.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

using firestore::Map;

ShellScanDispatch::ShellScanDispatch(MainShell& shell, AppContext& context)
    : shell_(&shell), context_(&context), notifier_(context.notifications)
{
    ReaderHook* reader = context.reader();
    // The dispatch gets this object both as its shell and through the validator callback, so it
    // must not outlive it. Without a reader holder it is given no feedback object. The scope is
    // the last member declared and so the first destroyed, ahead of the dispatch its tasks use.
    dispatch_ = std::make_unique<CardReadDispatch>(
        *this, reader != nullptr ? reader->scanFeedback() : nullptr,
        [this](QString payload, std::optional<QString> walletType, bool stampOnTap) {
            return validate(std::move(payload), std::move(walletType), stampOnTap);
        },
        context.preferences);
}

ShellScanDispatch::~ShellScanDispatch() = default;

void ShellScanDispatch::handleRead(const QString& payload)
{
    // The payload is captured by copy because the task can run on after the caller's string is
    // gone.
    scope_.start([this, payload] { return dispatch_->handleCardRead(payload); });
}

QCoro::Task<PassValidationResult> ShellScanDispatch::validate(QString payload, std::optional<QString> walletType,
                                                              bool stampOnTap)
{
    // A missing context is raised as an error and not returned as an invalid pass, so it can't be
    // mistaken for a verdict on the card.
    if (!context_) {
        throw Error({"scan", "no-user-data"}, "User data not loaded");
    }
    AppContext& context = *context_;
    PassValidatorContext validation;
    validation.l10n = catalogue();
    // The user data provider fills in the account when there is one. Any other sign-in state, or
    // one whose provider is not there, supplies only the account id and the client.
    if (auto* user = qobject_cast<UserDataSignInState*>(context.signIn()); user != nullptr && user->provider()) {
        takeValidationAccountFrom(validation, *user->provider());
    } else if (SignInState* other = context.signIn()) {
        validation.effectiveUserId = other->effectiveAccountId();
        validation.restClient = other->authedHttp();
    }
    readValidationHolders(validation, context.templates(), context.membershipPlans(), context.templateSelection());
    // The store is touched only once the clients are initialized; until then the validation runs
    // with none.
    if (const std::shared_ptr<CloudClients> clients = context.clients; clients && clients->isInitialized()) {
        validation.db = &clients->firestore();
    }
    if (const auto* locations = context.holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))) {
        validation.locationId = locations->currentLocationId();
        validation.locationName = locations->currentLocationName();
    }
    validation.preferences = context.preferences;
    validation.passUpdates = context.passUpdates.get();
    validation.notifier = &notifier_;
    // The two window callbacks travel with the validation and can be called after a wait, so they
    // check this guard and not the reference above.
    QPointer<AppContext> guard(&context);
    validation.noteWindowRaisedByApp = [guard] {
        if (guard && guard->reader() != nullptr) {
            guard->reader()->noteWindowRaisedByApp();
        }
    };
    validation.raiseWindow = [guard]() -> QCoro::Task<> {
        if (guard && guard->window != nullptr) {
            WindowControl* window = guard->window;
            // A minimized window is restored first, then shown and focused; focusing alone would
            // not bring it back up.
            if (window->isMinimized()) {
                window->restore();
            }
            window->show();
            window->focus();
        }
        co_return;
    };
    // A role that may not change stamps by hand gets none on tap either.
    const bool mayStamp = MemberRights::of(userDataProviderOf(&context)).changeLoyalty;
    // The account and the location are copied out here because the validation is moved into the
    // scan just below and can't be read afterwards. It also means that the stamp goes to the
    // account that validated the pass, even if the session changes meanwhile.
    const StampAccount account{validation.restClient, validation.effectiveUserId.value_or(QString()), validation.db};
    const std::optional<QString> locationId = validation.locationId;
    QCoro::Task<PassValidationResult> scanning =
        CardScanningService::handleCardScan(std::move(validation), std::move(payload), std::move(walletType));
    PassValidationResult result = co_await std::move(scanning);
    // All three conditions are needed to stamp: a valid pass read with stamping off, or by a role
    // without the right, returns its plain result.
    if (!stampOnTap || !mayStamp || !result.isValid) {
        co_return result;
    }
    // The account is captured by value, so the callback does not depend on the context still being
    // there when the stamp is applied.
    const LoyaltyTapService::ApplyStamp applyStamp = [account](Map pass, Map templateRecord, std::optional<Map> design,
                                                               QString operation, int count, bool isTotal,
                                                               std::optional<QString> location) {
        return StampService::applyStampOperation(account, std::move(pass), std::move(templateRecord), std::move(design),
                                                 std::move(operation), count, isTotal, std::move(location));
    };
    QCoro::Task<LoyaltyTapResult> stamping = LoyaltyTapService::stampOnTap(
        applyStamp, locationId, result.passData, result.passId, result.passTemplate, result.templateRecord);
    const LoyaltyTapResult tap = co_await std::move(stamping);
    // A card that stamping does not apply to keeps its result untouched; any other status is
    // attached to the result, so the answer can tell how the stamp went.
    if (tap.status == LoyaltyTapStatus::notApplicable) {
        co_return result;
    }
    co_return result.withLoyaltyTap(tap);
}

// The context's presenter is looked up at each call, so one set later takes over. The fallback is
// a dialog presenter, made on first need and then kept, so that successive answers go through the
// same instance.
std::shared_ptr<ScanAnswerPresenter> ShellScanDispatch::presenter()
{
    if (context_ && context_->scanAnswerPresenter) {
        return context_->scanAnswerPresenter;
    }
    if (!fallbackPresenter_) {
        fallbackPresenter_ = makeDialogScanAnswerPresenter();
    }
    return fallbackPresenter_;
}

bool ShellScanDispatch::isMounted() const
{
    return shell_ != nullptr;
}

// Throws instead of returning an empty route, so callers must be ready for an error while the
// router is missing or has no location yet.
QString ShellScanDispatch::routeLocation() const
{
    if (!context_ || context_->router == nullptr || !context_->router->hasLocation()) {
        throw Error({"shell", "no-route"}, "no route location");
    }
    return context_->router->location();
}

const AppLocalizations* ShellScanDispatch::catalogue() const
{
    // A validation keeps the pointer while it runs: one catalogue per locale, kept for the dispatch's life.
    const AppLocale locale = AppL10n::locale();
    // Changing the language adds an entry and leaves the earlier ones in place, so pointers
    // already handed out stay valid. Going from one locale to a second and back returns the first
    // catalogue again, not a new one.
    std::unique_ptr<AppLocalizations>& slot = catalogues_[locale.name()];
    if (!slot) {
        slot = lookupAppLocalizations(locale);
    }
    return slot.get();
}

void ShellScanDispatch::showReaderHint(ScanReadHint hint)
{
    if (!shell_) {
        return;
    }
    // The shell's feedback object takes the hint when there is one; the toast below is only for a
    // shell without it.
    if (ShellReaderFeedback* feedback = shell_->readerFeedback()) {
        // Debounced with the reader's other messages.
        feedback->onReaderHint(hint == ScanReadHint::unlockPhoneAndRetry ? ReaderHint::unlockPhoneAndRetry
                                                                         : ReaderHint::phoneWithoutPass);
        return;
    }
    const AppLocalizations* texts = catalogue();
    const QString text = hint == ScanReadHint::unlockPhoneAndRetry ? texts->readerUnlockPhoneAndRetry()
                                                                   : texts->readerPhoneWithoutPass();
    showMerovinToast(shell_, text);
}

QCoro::Task<> ShellScanDispatch::present(QString payload, PassValidationResult result,
                                         std::optional<qint64> repeatAgeMs, bool stack)
{
    // The name starts unset, even if the pass carries one; it is left to the call below, which
    // gets the store for looking it up.
    ScanAnswer answer{std::move(payload), std::move(result), std::nullopt, repeatAgeMs, stack};
    const std::shared_ptr<CloudClients> clients = context_ ? context_->clients : nullptr;
    firestore::Firestore* db = clients && clients->isInitialized() ? &clients->firestore() : nullptr;
    QCoro::Task<> presenting = presentScanAnswer(presenter(), QPointer<QWidget>(shell_.data()), db, std::move(answer));
    co_await std::move(presenting);
}

void ShellScanDispatch::showRepeatedResult(QString payload, PassValidationResult result, qint64 ageMs, bool stack)
{
    // The arguments are captured by copy and the call returns at once; the age is passed on so the
    // answer can say it is a repeat.
    scope_.start([this, payload, result, ageMs, stack] { return present(payload, result, ageMs, stack); });
}

// The returned task ends as soon as the presentation is started, so a caller that awaits it is not
// held until the answer is closed. The presentation itself lives in the scope. No repeat age is
// passed, which marks the answer as a fresh one.
QCoro::Task<> ShellScanDispatch::showScanResultDialog(QString payload, PassValidationResult result, bool stack)
{
    scope_.start([this, payload, result, stack] { return present(payload, result, std::nullopt, stack); });
    co_return;
}

void ShellScanDispatch::showErrorToast(QString text, qint64 durationMs)
{
    if (!shell_) {
        return;
    }
    MerovinToastOptions options;
    options.tone = MerovinToastTone::error;
    // Narrowed to an int, which holds about 24 days in milliseconds, so durations must stay below
    // that.
    options.durationMs = static_cast<int>(durationMs);
    showMerovinToast(shell_, text, options);
}

bool ShellScanDispatch::hasCurrentUser() const
{
    return context_ && context_->signIn() != nullptr && context_->signIn()->signedIn();
}

QCoro::Task<> ShellScanDispatch::forceIdTokenRefresh()
{
    // With no sign-in state there is nothing to refresh, and the task ends without an error.
    if (context_ && context_->signIn() != nullptr) {
        co_await context_->signIn()->refreshIdToken();
    }
}

} // namespace merovin
