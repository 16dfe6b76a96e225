/*
 * Carries out what the user picks on the compact member page: editing the member, adding a pass,
 * showing its QR code and running the pass menu. Each entry point reads the current member or
 * template from holder_ and does nothing when what it needs is absent. Sheets report back through
 * callbacks, while the other menu actions run as coroutines started in scope_. Changes to passes
 * end in reloadPasses, so the page shows stored data and not a local guess.
 */
#include "app/screens/members/compact/mobile_member_details_screen.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/compact/compact_create_pass_sheet.h"
#include "app/screens/members/compact/compact_edit_member_dialog.h"
#include "app/screens/members/compact/compact_freeze_pass_sheet.h"
#include "app/screens/members/compact/compact_renew_pass_sheet.h"
#include "app/screens/members/compact/pass_qr_view.h"
#include "app/screens/members/dialogs/pass_delivery_report.h"
#include "app/utils/friendly_error.h"

#include <QVBoxLayout>

namespace merovin {

void MobileMemberDetailsScreen::editMember()
{
    const std::optional<Member>& member = holder_->member();
    if (!member) {
        return;
    }
    // The dialog's callback may come after this screen is destroyed; the guarded pointer is then
    // null and the reload is skipped.
    QPointer<MobileMemberDetailsScreen> self(this);
    openCompactEditMemberDialog(this, member->record, services_.members.data, [self](const MemberRecord&) {
        if (self) {
            self->holder_->reload(true); // in place: the page keeps its scroll position
        }
    });
}

// Needs both the member and the template, since the new pass is made from the two together.
void MobileMemberDetailsScreen::addPass()
{
    const std::optional<Member>& member = holder_->member();
    const std::optional<TemplateRecord>& passTemplate = holder_->passTemplate();
    if (!member || !passTemplate) {
        return;
    }
    QPointer<MobileMemberDetailsScreen> self(this);
    openCompactCreatePassSheet(this, member->record, *passTemplate, services_, [self] {
        if (self) {
            self->reloadPasses();
        }
    });
}

// Covers the whole window with the QR view, not just this page. A pass without an id has no link
// to show, so nothing opens.
void MobileMemberDetailsScreen::showPassQr(const firestore::Map& pass)
{
    const QString passId = recordText(pass, "id").value_or(QString());
    if (passId.isEmpty()) {
        return;
    }
    const ScreenTexts texts(this);
    QString holder = texts->member();
    if (const std::optional<Member>& member = holder_->member()) {
        // Falls back to the general word for a member when no member is loaded or the loaded one
        // has no name.
        holder = member->nameOrFullName().value_or(holder);
    }
    QWidget* over = window();
    // The window owns the view, so it is freed with the window even if it is never closed.
    auto* view = new PassQrView(holder, compactPassLink(holder_->passTemplate(), passId), over);
    view->setGeometry(over->rect());
    view->show();
    view->raise();
    // The signal comes from the view itself, so deletion waits until control is back in the event
    // loop.
    connect(view, &PassQrView::closed, view, &QObject::deleteLater);
}

// Sends a menu choice to its sheet or flow. The pass arrives by reference, so the lambdas copy it
// or its id: the work goes on after this call returns.
void MobileMemberDetailsScreen::runPassAction(CompactPassAction action, const firestore::Map& pass)
{
    const QString passId = recordText(pass, "id").value_or(QString());
    QPointer<MobileMemberDetailsScreen> self(this);
    const auto reloadAfter = [self] {
        if (self) {
            self->reloadPasses();
        }
    };
    switch (action) {
    case CompactPassAction::resend:
        // The delivery needs the member's record, so resending is skipped while no member is
        // loaded.
        if (const std::optional<Member>& member = holder_->member()) {
            scope_.start([this, record = member->record, pass] { return resendFlow(record, pass); });
        }
        break;
    case CompactPassAction::freeze: {
        FreezePassServices services;
        services.data = services_.members.data;
        services.clock = services_.members.clock;
        openCompactFreezePassSheet(this, pass, services, reloadAfter);
        break;
    }
    case CompactPassAction::unfreeze:
        scope_.start([this, passId] { return unfreezeFlow(passId); });
        break;
    case CompactPassAction::renew:
        // The plans to renew with belong to the template, so without one no sheet opens.
        if (const std::optional<TemplateRecord>& passTemplate = holder_->passTemplate()) {
            openCompactRenewPassSheet(this, pass, *passTemplate, services_, reloadAfter);
        }
        break;
    case CompactPassAction::invalidate:
    case CompactPassAction::validate: {
        // Both directions share one flow, which differs only in the action sent and in the texts,
        // icon and colour.
        const bool activate = action == CompactPassAction::validate;
        scope_.start([this, passId, activate] { return validityFlow(passId, activate); });
        break;
    }
    case CompactPassAction::updateStamps:
    case CompactPassAction::updatePoints: {
        // The loyalty sheets come through the services' seam; without one the items are disabled.
        const bool stamps = action == CompactPassAction::updateStamps;
        const std::optional<TemplateRecord>& passTemplate = holder_->passTemplate();
        // Stamps also require the pass design; points need only the template and the dialog.
        if (passTemplate && services_.loyaltyDialog && (!stamps || holder_->passDesign())) {
            scope_.start([this, pass, record = *passTemplate, stamps] { return loyaltyFlow(pass, record, stamps); });
        }
        break;
    }
    }
}

// Takes its arguments by value because the coroutine outlives the caller's variables. The passes
// are reloaded only if the dialog reports a change.
QCoro::Task<> MobileMemberDetailsScreen::loyaltyFlow(firestore::Map pass, TemplateRecord passTemplate, bool stamps)
{
    QCoro::Task<bool> changing = services_.loyaltyDialog(this, pass, std::move(passTemplate),
                                                         stamps ? LoyaltyCounter::stamps : LoyaltyCounter::points);
    const bool changed = co_await std::move(changing);
    if (changed) {
        reloadPasses();
    }
}

QCoro::Task<> MobileMemberDetailsScreen::validityFlow(QString passId, bool activate)
{
    const ScreenTexts texts(this);
    const std::shared_ptr<const MemberData> data = services_.members.data;
    // The change is handed to the confirm sheet as an action instead of being run here. It holds
    // the data by shared pointer and doesn't refer to this screen, so it doesn't depend on the
    // screen's lifetime.
    MerovinConfirmAction change = [data, passId, activate]() -> QCoro::Task<bool> {
        const QString action = activate ? QStringLiteral("activate") : QStringLiteral("deactivate");
        QCoro::Task<bool> toggling = MemberData::required(data).setPassValidity(action, passId);
        const bool done = co_await std::move(toggling);
        co_return done;
    };
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(activate ? palette::kSuccess : palette::kError);
    options.confirmKey = QStringLiteral("pass-validity-confirm");
    QCoro::Task<bool> asking =
        showConfirmSheet(this, activate ? texts->activateAction() : texts->invalidate(),
                         MerovinIcon::filled(activate ? QStringLiteral("check") : QStringLiteral("block")),
                         activate ? texts->activatePassMessage() : texts->invalidatePassMessage(), std::move(change),
                         activate ? texts->activatePass() : texts->invalidatePass(), options);
    const bool changed = co_await std::move(asking);
    // False leaves the list as it is, with no reload.
    if (changed) {
        reloadPasses();
    }
}

// Unfreezes without asking first. A returned notice is a warning about a call that went through,
// so the passes are reloaded in that case too; only an exception skips the reload.
QCoro::Task<> MobileMemberDetailsScreen::unfreezeFlow(QString passId)
{
    const std::shared_ptr<AppLocalizations> catalogue = lookupAppLocalizations(AppL10n::locale());
    try {
        QCoro::Task<std::optional<QString>> unfreezing =
            MemberData::required(services_.members.data).unfreezePass(catalogue.get(), passId);
        const std::optional<QString> notice = co_await std::move(unfreezing);
        if (notice) {
            snack(*notice, int(MerovinToastTone::warning));
        }
        reloadPasses();
    } catch (const std::exception&) {
        snack(friendlyErrorMessage(std::current_exception()), int(MerovinToastTone::error));
    }
}

// Sends the pass again, then reports the delivery. The reload waits until the report has finished,
// and a failure in either step shows an error instead.
QCoro::Task<> MobileMemberDetailsScreen::resendFlow(MemberRecord member, firestore::Map pass)
{
    try {
        PassDeliveryReport report;
        report.member = std::move(member);
        report.pass = pass;
        // Uses the member now held in the report, since the parameter was moved from above.
        QCoro::Task<std::optional<PhoneDelivery>> sending =
            MemberData::required(services_.members.data).resendPass(report.member, pass);
        report.delivery = co_await std::move(sending);
        const ScreenTexts texts(this);
        report.doneText = texts->passSent();
        report.sayDoneWhenHeld = false;
        QCoro::Task<> reporting = reportPassDelivery(this, std::move(report), services_.members);
        co_await std::move(reporting);
        reloadPasses();
    } catch (const std::exception&) {
        snack(friendlyErrorMessage(std::current_exception()), int(MerovinToastTone::error));
    }
}

} // namespace merovin
