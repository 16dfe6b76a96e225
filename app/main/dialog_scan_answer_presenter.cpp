/*
 * Turns scan answers into result dialogs over the shell and supplies those dialogs with their
 * actions. For an answer, the presenter finds or builds the dialog opener belonging to that shell,
 * then shows the answer as new or as repeated. The actions are closures over a guarded pointer to
 * the context; they hand over to small coroutines that look up the session, clients and holders
 * when called. Changes made in a dialog flow back through hooks into the shell's repeat guard,
 * which keeps the remembered answers in step.
 */
#include "app/main/dialog_scan_answer_presenter.h"

#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/main/loyalty_dialog_services.h"
#include "app/main/main_shell.h"
#include "app/main/shell_scan_dispatch.h"
#include "app/models/loyalty_figures.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/locations_provider.h"
#include "app/providers/plan_expiry.h"
#include "app/screens/members/member_rights.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/passes/pass_freezing_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/services/staff_sessions/staff_sessions_service.h"
#include "app/widgets/renew_pass/renew_pass_dialog.h"
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "app/widgets/scan_result/scan_result_presenter.h"
#include "platform/errors/error.h"

#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace merovin {

namespace {

// Gives no client when the context is gone or has no sign-in state; otherwise passes on what the
// sign-in state offers at this moment. Callers ask again for each action instead of keeping the
// result.
std::optional<AuthedHttp> sessionClient(const QPointer<AppContext>& context)
{
    SignInState* user = context ? context->signIn() : nullptr;
    return user ? user->authedHttp() : std::nullopt;
}

// Builds a service for one call, throwing when it has nothing to build it from. The context is
// tested first because the second test reads through it. Inside a coroutine, either error reaches
// whoever awaits the task.
StaffSessionsService staffSessions(const QPointer<AppContext>& context)
{
    if (!context) {
        throw Error({"shell", "closing"}, "The program is closing");
    }
    if (!context->clients) {
        throw Error({"shell", "no-client"}, "No document store client");
    }
    return StaffSessionsService(context->clients->firestore(), context->preferences, context->clock);
}

// The coroutines own copies of everything they use, so a dialog that goes away mid-call leaves them intact.
QCoro::Task<bool> hasOpenSession(QPointer<AppContext> context, QString memberId)
{
    // A context that has gone counts as no open session, so this question answers false where
    // check-in and check-out fail with an error. A context without clients still throws from
    // staffSessions.
    if (!context) {
        co_return false;
    }
    const StaffSessionsService sessions = staffSessions(context);
    co_return co_await sessions.hasMemberActiveEmployeeSession(std::move(memberId));
}

QCoro::Task<> checkIn(QPointer<AppContext> context, std::optional<StaffLocation> fallback, QString memberId)
{
    const StaffSessionsService sessions = staffSessions(context);
    // Id and name travel together. A fallback of {"L1", "Main"} passes on "L1" and "Main"; no
    // fallback passes on two empty optionals.
    std::optional<QString> fallbackId;
    std::optional<QString> fallbackName;
    if (fallback) {
        fallbackId = fallback->id;
        fallbackName = fallback->name;
    }
    QCoro::Task<> recording =
        sessions.recordMemberEmployeeCheckin(std::move(memberId), std::move(fallbackId), std::move(fallbackName));
    co_await std::move(recording);
}

QCoro::Task<> checkOut(QPointer<AppContext> context, QString memberId)
{
    // The service is a local of the coroutine, so it stays alive until the awaited call has
    // finished.
    const StaffSessionsService sessions = staffSessions(context);
    co_await sessions.recordMemberEmployeeCheckout(std::move(memberId));
}

// The first of the account's locations as the locations holder lists them.
QCoro::Task<std::optional<StaffLocation>> firstLocation(QPointer<AppContext> context)
{
    // A missing context, a missing holder and an empty list all end as nullopt; the emptiness test
    // must come before front(), which needs at least one element.
    const auto* locations =
        context ? context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider")) : nullptr;
    if (locations == nullptr || locations->locations().empty()) {
        co_return std::nullopt;
    }
    const Location& first = locations->locations().front();
    co_return StaffLocation{first.id, first.name};
}

QCoro::Task<std::optional<QString>> unfreeze(QPointer<AppContext> context, QString passId)
{
    // Must stay in this frame until the await below ends, because access carries only a raw
    // pointer to the texts.
    const std::shared_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
    // Fails with an error instead of returning nullopt, which is left for what the freezing
    // service itself returns.
    if (!context || !context->clients) {
        throw Error({"shell", "closing"}, "The program is closing");
    }
    PassUpdateAccess access;
    access.db = &context->clients->firestore();
    access.clients = context->clients;
    access.client = sessionClient(context);
    access.texts = texts.get();
    QCoro::Task<std::optional<QString>> unfreezing =
        PassFreezingService::unfreezePass(std::move(access), std::move(passId));
    const std::optional<QString> notice = co_await std::move(unfreezing);
    co_return notice;
}

QCoro::Task<> openRenew(QPointer<AppContext> context, QPointer<QWidget> over, firestore::Map pass,
                        std::function<void()> onRenewed)
{
    // With the context or the widget gone there is nothing to open over: the task ends quietly and
    // onRenewed is not called.
    if (!context || !over) {
        co_return;
    }
    RenewPassServices services;
    services.plans = context->membershipPlans();
    services.planExpiry = planExpiryThrough(context->clients);
    services.clock = context->clock;
    // The session client is fetched when the renewal is sent, not when the dialog opens, so a
    // sign-in change in between is picked up. If the context has gone by then, the client is
    // empty.
    services.renew = [context](firestore::Map customFields, std::optional<QString> planId, QString passId,
                               QDateTime expiry) {
        return CardScanningService::renewPassWithCustomFields(sessionClient(context), std::move(customFields),
                                                              std::move(planId), std::move(passId), std::move(expiry));
    };
    co_await RenewPassDialog::open(over, std::move(pass), std::move(onRenewed), std::move(services), true);
}

// The shell's remembered answers: forgotten after a renewal or unfreeze, replaced after a loyalty update.
ScanResultPresenter::Hooks answerHooks(QPointer<MainShell> shell)
{
    ScanResultPresenter::Hooks hooks;
    hooks.forgetAnswer = [shell](QString payload) {
        // Tested on each call, since a hook can run after the shell or its dispatch has gone; it
        // then does nothing.
        if (shell && shell->scanDispatch()) {
            shell->scanDispatch()->dispatch().repeatGuard().forget(payload);
        }
    };
    hooks.updateAnswer = [shell](QString payload, PassValidationResult updated) {
        if (shell && shell->scanDispatch()) {
            shell->scanDispatch()->dispatch().repeatGuard().update(payload, updated);
        }
    };
    return hooks;
}

// Keeps the opener of the shell it last showed an answer over. Its three pointers become null when
// Qt deletes their objects, so a closed shell leaves nothing dangling and the next answer builds a
// new opener.
class DialogScanAnswerPresenter final : public ScanAnswerPresenter {
public:
    void present(QWidget* over, const ScanAnswer& answer) override
    {
        ScanResultPresenter& dialogs = dialogsOver(over);
        // Tests whether an age is present, not how large it is: an age of 0 ms still takes the
        // repeated path.
        if (answer.repeatAgeMs) {
            dialogs.showRepeatedResult(answer.payload, answer.result, *answer.repeatAgeMs, answer.stack);
            return;
        }
        dialogs.startScanResultDialog(answer.payload, answer.result, answer.stack);
    }
    // The dialog shows the pass and its member's details, never the answer's member name.
    bool showsMemberName() const override { return false; }

private:
    // One opener per shell: a new shell (after signing in again) gets a fresh one.
    ScanResultPresenter& dialogsOver(QWidget* over)
    {
        if (!dialogs_ || host_ != over) {
            // The presenter is created with the anchor as its parent, so this removes both. On
            // first use the anchor is null and the delete does nothing.
            delete anchor_.data();
            host_ = over;
            // The result dialogs are the desktop kind (centred, not bottom sheets): they open from an anchor
            // inside the shell that carries the desktop form, leaving the shell's other sheets as they are.
            auto* anchor = new QWidget(over);
            anchor->setObjectName(QStringLiteral("scan-result-anchor"));
            anchor->hide();
            MerovinDesktopScope::setMarked(anchor, true);
            AppContext* context = AppContext::of(over);
            anchor_ = anchor;
            // Without a context the dialogs get empty services. When the widget is not a MainShell
            // the cast gives null, and the hooks do nothing.
            dialogs_ =
                new ScanResultPresenter(anchor, context ? makeScanResultServices(*context) : ScanResultServices{},
                                        answerHooks(qobject_cast<MainShell*>(over)), anchor);
        }
        return *dialogs_;
    }

    QPointer<QWidget> host_;
    QPointer<QWidget> anchor_;
    QPointer<ScanResultPresenter> dialogs_;
};

} // namespace

// Creates no widget yet; the anchor and the opener are made at the first answer.
std::shared_ptr<ScanAnswerPresenter> makeDialogScanAnswerPresenter()
{
    return std::make_shared<DialogScanAnswerPresenter>();
}

ScanResultServices makeScanResultServices(AppContext& context)
{
    // Copied into the closures that need the context, so that they can notice it has gone; a
    // captured reference would dangle.
    const QPointer<AppContext> guard(&context);
    ScanResultServices services;
    services.preferences = context.preferences;
    services.clock = context.clock;
    // Worked out on each call, so a change of role shows the next time the dialog asks.
    services.rights = [guard] {
        const MemberRights rights = MemberRights::of(guard ? userDataProviderOf(guard.data()) : nullptr);
        return ScanActionRights{.editPass = rights.editPass, .changeLoyalty = rights.changeLoyalty};
    };
    services.hasActiveStaffSession = [guard](QString memberId) { return hasOpenSession(guard, std::move(memberId)); };
    services.recordStaffCheckIn = [guard](std::optional<StaffLocation> fallback, QString memberId) {
        return checkIn(guard, std::move(fallback), std::move(memberId));
    };
    services.recordStaffCheckOut = [guard](QString memberId) { return checkOut(guard, std::move(memberId)); };
    services.firstLocation = [guard] { return firstLocation(guard); };
    services.unfreezePass = [guard](QString passId) { return unfreeze(guard, std::move(passId)); };
    services.openRenewDialog = [guard](QWidget* over, firestore::Map pass, std::function<void()> onRenewed) {
        return openRenew(guard, QPointer<QWidget>(over), std::move(pass), std::move(onRenewed));
    };
    services.navigate = [guard](QString location) {
        // A request to navigate is dropped when the context or its router is gone.
        if (guard && guard->router != nullptr) {
            guard->router->go(location);
        }
    };
    services.loyaltyOffer = [](bool valid, const std::optional<firestore::Map>& pass, const firestore::Map& design) {
        // A missing pass is handed on as a null pointer. Both pointers refer to the caller's
        // arguments, which last for this call.
        const LoyaltyFigures figures = loyalty_figures::scanLoyaltyActions(valid, pass ? &*pass : nullptr, &design);
        return ScanLoyaltyOffer{.stamps = figures.stamps, .points = figures.points};
    };
    services.loyaltyRows = [](const std::optional<firestore::Map>& pass, const firestore::Map& design) {
        // Looked up for each call, so the rows follow the locale set at that moment.
        const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
        return loyalty_figures::loyaltyDetailRows(*texts, pass ? &*pass : nullptr, &design);
    };
    setScanLoyaltyDialogs(services, context);
    return services;
}

} // namespace merovin
