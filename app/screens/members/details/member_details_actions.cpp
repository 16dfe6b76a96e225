// What the member page's toolbar, pass rows and menus do.
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/log/log_categories.h"
#include "app/models/pass_status.h"
#include "app/models/phone_delivery.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_screen.h"
#include "app/screens/members/dialogs/create_pass_dialog.h"
#include "app/screens/members/dialogs/edit_member_dialog.h"
#include "app/screens/members/dialogs/freeze_pass_dialog.h"
#include "app/screens/members/dialogs/pass_delivery_report.h"
#include "app/screens/members/dialogs/verification_document_sheet.h"
#include "app/screens/members/member_rights.h"
#include "app/screens/reader/tag_emulation_dialog.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/renew_pass/renew_pass_dialog.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <stdexcept>

namespace merovin {

namespace {

// Marks the confirm button of the two steps that take something away: deleting a member and
// invalidating a pass.
constexpr QRgb kDestructiveRed = palette::kError;

// Gives the confirm actions a finished task for the case where the page is gone. The action
// lambdas only return a task and are not coroutines themselves, so their captures need to last
// just for the call; a co_return in the lambda would tie its body to the closure's lifetime.
QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

} // namespace

// A handler in the services replaces the desktop one completely; QDesktopServices is used only
// when none is set.
void MemberDetailsScreen::openExternally(const QUrl& url)
{
    if (services_.openExternally) {
        services_.openExternally(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void MemberDetailsScreen::copyToClipboard(const QString& text, const QString& title, const QString& message,
                                          std::optional<int> durationMs)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
    MerovinToastOptions options;
    options.tone = MerovinToastTone::success;
    options.title = title;
    options.durationMs = durationMs;
    showMerovinToast(this, message, options);
}

// Rights are read at the moment of the click, so a change of user since the page was built is
// respected. Without a member or the edit right the call does nothing.
void MemberDetailsScreen::editMember()
{
    const std::optional<Member>& member = holder_->member();
    if (!member || !MemberRights::of(services_.members.user.data()).edit) {
        return;
    }
    // The dialog can report back after this page was destroyed. The QPointer turns null then, and
    // the callback does nothing; capturing `this` would leave it dangling.
    QPointer<MemberDetailsScreen> self(this);
    EditMemberServices services{services_.members.data, services_.members.templates};
    openEditMemberDialog(this, member->record, services, [self] {
        if (self) {
            self->reload(true); // in place: the page keeps its scroll position
        }
    });
}

void MemberDetailsScreen::deleteMember()
{
    const std::optional<Member>& shown = holder_->member();
    if (!shown || shown->id.isEmpty() || !MemberRights::of(services_.members.user.data()).remove) {
        return;
    }
    // `shown` refers into the holder, which may load another state while the confirm sheet is
    // open. The copy fixes which member is deleted.
    const Member member = *shown;
    scope_.start([this, member] { return deleteFlow(member); });
}

// Asks, deletes through the sheet's action, then tells the result. The action answers true even
// when the deletion failed, so `confirmed` alone does not mean success; the reason for a failure
// comes back through `failure`, and only an empty one leads to the success toast and the move to
// the members list.
QCoro::Task<> MemberDetailsScreen::deleteFlow(Member member)
{
    const ScreenTexts texts(this);
    const QString name = member.name.value_or(QStringLiteral("Unknown"));
    // Shared between this flow and the action, so the slot lives as long as either of them. The
    // outer pointer is never null here; the optional inside stays empty until something fails.
    auto failure = std::make_shared<std::optional<QString>>();
    QPointer<MemberDetailsScreen> self(this);
    MerovinConfirmAction action = [self, member, failure]() -> QCoro::Task<bool> {
        return self ? self->deleteMemberAndPasses(member, failure) : answered(true);
    };
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kDestructiveRed);
    options.confirmKey = QStringLiteral("member-delete-confirm");
    QCoro::Task<bool> asking =
        showConfirmSheet(this, texts->delete_(), MerovinIcon::filled(QStringLiteral("delete")),
                         texts->deleteMemberConfirmation(name), std::move(action), texts->deleteMember(), options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed) {
        co_return;
    }
    // Must be checked before the success toast. The first star reaches the optional, the second
    // its text.
    if (*failure) {
        toast(texts->failedToDeleteMember(**failure), int(MerovinToastTone::error));
        co_return;
    }
    toast(texts->memberDeletedSuccess(), int(MerovinToastTone::success));
    if (services_.members.navigate) {
        services_.members.navigate(QStringLiteral("/members"));
    }
}

// Reads all passes of the member, deactivates the valid ones one after another and deletes the
// member last. The first failure ends the work through the catch below: with three valid passes
// and a refusal on the second, the first stays deactivated, the third is not tried and the member
// is kept.
QCoro::Task<bool> MemberDetailsScreen::deleteMemberAndPasses(Member member,
                                                             std::shared_ptr<std::optional<QString>> failure)
{
    try {
        // The local share keeps the data object alive across every co_await below, even if the
        // page's services change meanwhile.
        const std::shared_ptr<const MemberData> data = services_.members.data;
        if (!data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        const QString memberId = member.id;
        // The passes go first: the member stays unless every one of them was invalidated.
        QCoro::Task<std::vector<firestore::Map>> reading = data->allPassesOf(memberId, holder_->accountId());
        const std::vector<firestore::Map> passes = co_await std::move(reading);
        for (const firestore::Map& pass : passes) {
            const firestore::Value* valid = pass.find("isValid");
            // Only a boolean true counts as valid. Of three passes with true, false and no
            // `isValid`, just the first leads to a request.
            if (!valid || !valid->isBoolean() || !valid->asBool()) {
                continue;
            }
            const QString passId = recordText(pass, "id").value_or(QString());
            QCoro::Task<bool> invalidating = data->setPassValidity(QStringLiteral("deactivate"), passId);
            const bool done = co_await std::move(invalidating);
            // A refusal comes back as false, not as an exception. Throwing sends it down the same
            // path as other errors and keeps the deletion below from running.
            if (!done) {
                throw Error({"passes", "deactivate-failed"}, "Failed to deactivate pass");
            }
        }
        QCoro::Task<> deleting = data->deleteMember(memberId);
        co_await std::move(deleting);
    } catch (const std::exception&) {
        *failure = exceptionText(std::current_exception());
        qCWarning(lcMembers).noquote() << "Member delete failed:" << **failure;
    }
    // True after a failure as well, because false would make deleteFlow return before it reads
    // `failure` and the error toast would be lost.
    co_return true;
}

// Works like editMember, but a new pass leaves the member record alone, so only the passes are
// loaded again.
void MemberDetailsScreen::createPass()
{
    const std::optional<Member>& member = holder_->member();
    if (!member || !MemberRights::of(services_.members.user.data()).createPass) {
        return;
    }
    QPointer<MemberDetailsScreen> self(this);
    openCreatePassDialog(this, member->record, services_.members, [self] {
        if (self) {
            self->holder_->reloadPasses(true);
        }
    });
}

void MemberDetailsScreen::renewPass(const firestore::Map& pass)
{
    const ScreenTexts texts(this);
    // A frozen pass cannot be renewed from here: the page explains why and opens no dialog. With a
    // known end the toast gives that date after "frozen until", otherwise the general text.
    if (MemberData::isPassFrozen(pass)) {
        const std::optional<QDateTime> end = MemberData::freezeEndDate(pass);
        const QString message =
            end ? texts->passFrozenUntil() + QStringLiteral(": ") + DateFormatter::formatDateOnly(DateValue(*end))
                : texts->passFrozenInfo();
        toast(message, int(MerovinToastTone::info), texts->passFrozen());
        return;
    }
    QPointer<MemberDetailsScreen> self(this);
    RenewPassServices services;
    services.plans = services_.members.plans;
    services.planExpiry = services_.members.planExpiry;
    services.clock = services_.members.clock;
    const std::shared_ptr<const MemberData> data = services_.members.data;
    // Holds its own share of the data object and nothing of the page, so the dialog can call it
    // without depending on this screen. A missing data object turns into an exception for the
    // dialog to deal with, not a silent false.
    services.renew = [data](firestore::Map customFields, std::optional<QString> planId, QString passId,
                            QDateTime expiry) -> QCoro::Task<bool> {
        if (!data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        return data->renewPass(std::move(customFields), std::move(planId), std::move(passId), std::move(expiry));
    };
    const auto onRenewed = [self] {
        if (self) {
            self->holder_->reloadPasses(true);
        }
    };
    // Pass, callback and services are copied into the closure, since the `pass` reference and the
    // locals are not guaranteed to last as long as the dialog's task.
    scope_.start(
        [this, pass, onRenewed, services] { return RenewPassDialog::open(this, pass, onRenewed, services, false); });
}

void MemberDetailsScreen::freezePass(const firestore::Map& pass)
{
    QPointer<MemberDetailsScreen> self(this);
    FreezePassServices services;
    services.data = services_.members.data;
    services.clock = services_.members.clock;
    // The callback reloads the passes so that the row shows the new state; the dialog itself
    // receives a data object and a clock, not the page's holder.
    openFreezePassDialog(this, pass, services, [self] {
        if (self) {
            self->holder_->reloadPasses(true);
        }
    });
}

void MemberDetailsScreen::unfreezePass(const firestore::Map& pass)
{
    const QString passId = recordText(pass, "id").value_or(QString());
    scope_.start([this, passId] { return unfreezeFlow(passId); });
}

// Only asks the question. The sheet's answer is not looked at, because unfreezeTask reports
// success and failure by itself, unlike the deletion, whose toast waits until the sheet has
// closed.
QCoro::Task<> MemberDetailsScreen::unfreezeFlow(QString passId)
{
    const ScreenTexts texts(this);
    QPointer<MemberDetailsScreen> self(this);
    MerovinConfirmAction action = [self, passId]() -> QCoro::Task<bool> {
        return self ? self->unfreezeTask(passId) : answered(true);
    };
    MerovinConfirmOptions options;
    options.confirmKey = QStringLiteral("member-unfreeze-confirm");
    QCoro::Task<bool> asking =
        showConfirmSheet(this, texts->unfreezePass(), MerovinIcon::filled(QStringLiteral("play_arrow")),
                         texts->unfreezePassConfirmation(), std::move(action), texts->unfreezePass(), options);
    co_await std::move(asking);
}

QCoro::Task<bool> MemberDetailsScreen::unfreezeTask(QString passId)
{
    // Held in a local because the raw pointer from get() is handed to unfreezePass, so the texts
    // must stay alive until that task is done. The catch block needs them too.
    const std::shared_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
    try {
        if (!services_.members.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        QCoro::Task<std::optional<QString>> unfreezing = services_.members.data->unfreezePass(texts.get(), passId);
        const std::optional<QString> notice = co_await std::move(unfreezing);
        // A returned notice means the pass was unfrozen with something to add: it replaces the
        // standard text and turns the toast from success into a warning.
        toast(notice.value_or(texts->passUnfrozenSuccess()),
              int(notice ? MerovinToastTone::warning : MerovinToastTone::success));
        holder_->reloadPasses(true);
    } catch (const std::exception&) {
        toast(texts->failedToUnfreezePass() + QStringLiteral(": ") + exceptionText(std::current_exception()),
              int(MerovinToastTone::error));
    }
    // The toast above has already told either outcome, so the sheet gets the same answer for both.
    co_return true;
}

void MemberDetailsScreen::resendPass(const firestore::Map& pass)
{
    if (!holder_->member()) {
        return;
    }
    // The member's record is copied at the click, so the pass goes to the member shown then, even
    // if the holder changes before the task is through.
    scope_.start([this, member = holder_->member()->record, pass] { return resendTask(member, pass); });
}

// Sends the pass again, lets reportPassDelivery tell how that went, and reloads the passes only
// after the report has finished. An exception from any of these steps skips the rest and ends in
// one error toast.
QCoro::Task<> MemberDetailsScreen::resendTask(MemberRecord member, firestore::Map pass)
{
    try {
        if (!services_.members.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        PassDeliveryReport report;
        report.member = std::move(member);
        report.pass = pass;
        // `member` was moved into the report above, so the call has to use report.member; the
        // parameter no longer holds the record.
        QCoro::Task<std::optional<PhoneDelivery>> sending = services_.members.data->resendPass(report.member, pass);
        report.delivery = co_await std::move(sending);
        const ScreenTexts texts(this);
        report.doneText = texts->passResent();
        report.sayDoneWhenHeld = false;
        QCoro::Task<> reporting = reportPassDelivery(this, std::move(report), services_.members);
        co_await std::move(reporting);
        holder_->reloadPasses(true);
    } catch (const std::exception&) {
        toast(friendlyErrorMessage(std::current_exception()), int(MerovinToastTone::error));
    }
}

void MemberDetailsScreen::sharePassViaNfc(const firestore::Map& pass)
{
    const ScreenTexts texts(this);
    // Checked before the dialog opens, since the id is what it shares; a pass without one ends in
    // an error toast.
    const std::optional<QString> id = recordString(pass, "id");
    if (!id) {
        toast(texts->passIdNotFound(), int(MerovinToastTone::error));
        return;
    }
    TagEmulationServices services;
    services.reader = services_.members.reader;
    services.clock = services_.members.clock;
    services.preferences = services_.members.preferences;
    QPointer<MemberDetailsScreen> self(this);
    // The second function runs with the dialog's result. False, when nothing was shared, stays
    // without a message.
    scope_.start([this, id, services] { return TagEmulationDialog::show(this, *id, services); },
                 [self](bool shared) {
                     if (self && shared) {
                         const ScreenTexts texts(self);
                         self->toast(texts->passLinkSharedViaNfc(), int(MerovinToastTone::success));
                     }
                 });
}

void MemberDetailsScreen::copyPassId(const QString& id)
{
    const ScreenTexts texts(this);
    copyToClipboard(id, texts->passIdCopied(), texts->passId() + QStringLiteral(": ") + id,
                    kMemberDetailsMetrics.copiedToastMs);
}

void MemberDetailsScreen::toggleValidity(const firestore::Map& pass)
{
    scope_.start([this, pass] { return validityFlow(pass); });
}

// Picks the wording from the state of the pass when it was clicked: a valid one gets the
// invalidate sheet with a red button, everything else the activate sheet. A missing or non-boolean
// `isValid` counts as not valid. The toast and the reload are left to toggleValidityTask.
QCoro::Task<> MemberDetailsScreen::validityFlow(firestore::Map pass)
{
    const ScreenTexts texts(this);
    const firestore::Value* valid = pass.find("isValid");
    const bool isValid = valid && valid->isBoolean() && valid->asBool();
    QPointer<MemberDetailsScreen> self(this);
    // The task gets the same copy of the pass the sheet was worded from, so a reload in between
    // cannot turn the question around.
    MerovinConfirmAction action = [self, pass]() -> QCoro::Task<bool> {
        return self ? self->toggleValidityTask(pass) : answered(true);
    };
    MerovinConfirmOptions options;
    options.confirmKey = QStringLiteral("member-validity-confirm");
    if (isValid) {
        options.confirmColor = QColor::fromRgba(kDestructiveRed);
    }
    QCoro::Task<bool> asking =
        isValid ? showConfirmSheet(this, texts->invalidateAction(), MerovinIcon::filled(QStringLiteral("block")),
                                   texts->invalidateConfirm(), std::move(action), texts->invalidatePass(), options)
                : showConfirmSheet(this, texts->activateAction(), MerovinIcon::filled(QStringLiteral("check")),
                                   texts->activateConfirm(), std::move(action), texts->activatePass(), options);
    co_await std::move(asking);
}

QCoro::Task<bool> MemberDetailsScreen::toggleValidityTask(firestore::Map pass)
{
    try {
        const std::optional<QString> passId = recordText(pass, "id");
        if (!passId) {
            throw Error({"passes", "no-id"}, "Pass ID is missing");
        }
        // Has to stay the same test as in validityFlow, or the sheet would ask about one action
        // and the task would carry out the other. A pass with `isValid` true gives "deactivate";
        // false or missing gives "activate".
        const firestore::Value* valid = pass.find("isValid");
        const QString action =
            valid && valid->isBoolean() && valid->asBool() ? QStringLiteral("deactivate") : QStringLiteral("activate");
        const std::shared_ptr<const MemberData> data = services_.members.data;
        // The session client is checked up front, so without one the toast names the reason and no
        // request is tried.
        if (!data || !data->hasSessionClient()) {
            throw Error({"scan", "no-api-key"}, "API key not found");
        }
        QCoro::Task<bool> toggling = data->setPassValidity(action, *passId);
        const bool done = co_await std::move(toggling);
        // Turned into an exception so that a refusal and a thrown error share one log line and one
        // toast.
        if (!done) {
            throw Error({"passes", "toggle-failed"}, ("Failed to " + action + " pass").toStdString());
        }
        holder_->reloadPasses(true);
        const ScreenTexts texts(this);
        // Chosen by the action that was sent, not by the pass, whose copy still holds the old
        // state.
        toast(action == QLatin1String("activate") ? texts->passActivated() : texts->passDeactivated(),
              int(MerovinToastTone::success));
    } catch (const std::exception&) {
        const QString reason = exceptionText(std::current_exception());
        qCDebug(lcMembers).noquote() << "Error toggling pass status: " + reason;
        const ScreenTexts texts(this);
        toast(texts->failedToTooglePass(reason), int(MerovinToastTone::error));
    }
    co_return true;
}

// Opens the loyalty dialog for one counter of the pass. Without a dialog in the services or a
// known template for the pass nothing happens.
void MemberDetailsScreen::changeLoyalty(const firestore::Map& pass, LoyaltyCounter counter)
{
    const TemplateRecord* record = passTemplate(pass);
    if (!services_.loyaltyDialog || record == nullptr) {
        return;
    }
    QPointer<MemberDetailsScreen> self(this);
    const auto dialog = services_.loyaltyDialog;
    // passTemplate returns a pointer to a record kept elsewhere. The copy lets the dialog work on
    // it however long it stays open.
    const TemplateRecord passTemplateRecord = *record;
    scope_.start(
        [this, dialog, pass, passTemplateRecord, counter] { return dialog(this, pass, passTemplateRecord, counter); },
        [self](bool changed) {
            // Reloads only after a real change, and is the one caller here that passes false to
            // reloadPasses.
            if (self && changed) {
                self->holder_->reloadPasses(false);
            }
        });
}

void MemberDetailsScreen::showVerificationDocument(const QString& url)
{
    VerificationDocumentServices services;
    services.data = services_.members.data;
    services.fetch = services_.fetch;
    services.trustedOrigins = services_.trustedOrigins;
    // Hands over the handler from the services as it is, possibly empty; the desktop fallback of
    // this class's own openExternally is not part of it.
    services.openExternally = services_.openExternally;
    openVerificationDocumentSheet(this, url, services);
}

} // namespace merovin
