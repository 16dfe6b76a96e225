/*
 * Runs the sheet that creates or edits a membership plan, with optional Stripe prices for each
 * connected account. State changes go through showState, which redraws the buttons and rows from
 * the members and then refits the sheet. Saving validates the form, builds a plan from it, makes
 * or updates prices when syncing applies, and stores the plan last, because the price ids are part
 * of what is stored. Recreating a single price follows a shorter path that stores at once and then
 * reloads the connections. Both stores run in the application's task scope, so they work on copies
 * and not on the dialog.
 */
#include "app/screens/membership_plans/membership_plan_dialog.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/providers/membership_plan_pricing.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/membership_plans/membership_plan_form.h"
#include "app/screens/membership_plans/membership_plan_form_rules.h"
#include "app/screens/membership_plans/membership_plan_metrics.h"
#include "app/screens/membership_plans/membership_plan_resources.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace merovin {

namespace {

// A failure the dialog itself raises.
class PlanDialogFailure : public Error {
public:
    explicit PlanDialogFailure(const std::string& message) : Error({"membership_plan_dialog", "failed"}, message) {}
};

// The dialog's notice holds its tone as a plain int; this and toneCode are the two ends of that
// round trip and must stay exact inverses.
MerovinNoticeTone toneOf(int tone)
{
    return static_cast<MerovinNoticeTone>(tone);
}

int toneCode(MerovinNoticeTone tone)
{
    return static_cast<int>(tone);
}

// Adds the plan, or writes what an edit changed against `opened`.
QCoro::Task<> storePlan(QPointer<MembershipPlansProvider> store, MembershipPlan plan,
                        std::optional<MembershipPlan> opened)
{
    // The pointer becomes null when the provider is destroyed, which can happen since this task
    // may outlive the sheet. Throwing, and not returning quietly, keeps the caller from announcing
    // a plan that was never stored.
    if (!store) {
        throw PlanDialogFailure("The plan store is gone");
    }
    if (opened) {
        co_await store->updatePlan(opened->id, *opened, plan);
    } else {
        co_await store->addPlan(plan);
    }
}

// A fresh price for the connection, stored on the plan; answers the plan as stored.
QCoro::Task<MembershipPlan> recreateAndStore(QPointer<MembershipPlansProvider> store,
                                             std::shared_ptr<MembershipPlanPricing> pricing, MembershipPlan opened,
                                             PlanConnection connection, QString priceAccount)
{
    QCoro::Task<PlanPriceRun> making = pricing->recreatePrice(opened, connection, priceAccount);
    PlanPriceRun run = co_await std::move(making);
    MembershipPlan updated = run.plan;
    updated.updatedMs = Clock::instance().nowMs();
    // Checked after the await, because the provider can be destroyed while the price is being
    // made.
    if (!store) {
        throw PlanDialogFailure("The plan store is gone");
    }
    // `opened` is passed as the state to compare with, so it must be the plan as it was before the
    // new price was put on it.
    co_await store->updatePlan(opened.id, opened, updated);
    co_return updated;
}

void openSheet(QWidget* context, const MerovinSheetBuilder& builder)
{
    MerovinSheetOptions options;
    // A click beside the sheet doesn't close it, so typed values aren't lost by accident; closing
    // goes through the dialog's own calls.
    options.barrierDismissible = false;
    options.maxWidth = kMembershipPlanMetrics.sheetWidth;
    openMerovinSheet(context, builder, options, [](const std::any&) {});
}

} // namespace

MembershipPlanDialog::MembershipPlanDialog(Mode mode, MembershipPlansScreenServices services,
                                           std::optional<MembershipPlan> plan, std::optional<QString> templateId,
                                           QWidget* parent)
    : SheetBase(parent), mode_(mode), services_(std::move(services)), plan_(std::move(plan)),
      templateId_(std::move(templateId))
{
    ensureMembershipPlanResources();
    setObjectName(mode_ == Mode::add ? QStringLiteral("add-membership-plan-dialog")
                                     : QStringLiteral("edit-membership-plan-dialog"));
    const AppLocalizations& t = texts();
    // An edit starts with the plan's own choices. For a new plan, the members keep their declared
    // defaults.
    if (plan_) {
        isPublic_ = plan_->isPublic;
        billing_ = plan_->stripeBillingType;
    }
    cancel_ = MerovinButton::secondary(t.cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("membership-plan-cancel"));
    confirm_ = new MerovinButton(mode_ == Mode::add ? t.createPlan() : t.updatePlan(), [this] { save(); });
    confirm_->setObjectName(QStringLiteral("membership-plan-save"));
    // Both buttons must exist by now: refresh hands them to the form view and showState calls them
    // without a null check.
    refreshNow();
    showState();
    // The sheet is already drawn when the loads start, and each redraws it when its answer is in.
    // An edit needs the second load to decide whether Stripe is offered; an add decides that from
    // the companies alone.
    scope_.start([this] { return loadCompanies(); });
    if (mode_ == Mode::edit) {
        scope_.start([this] { return loadStripeMode(); });
    }
}

MembershipPlanDialog::~MembershipPlanDialog() = default;

void MembershipPlanDialog::openAdd(QWidget* context, MembershipPlansScreenServices services,
                                   std::optional<QString> templateId)
{
    // The builder captures copies, so it needs nothing from this call's stack when it runs.
    openSheet(context, [services, templateId]() -> QWidget* {
        return new MembershipPlanDialog(Mode::add, services, std::nullopt, templateId);
    });
}

void MembershipPlanDialog::openEdit(QWidget* context, MembershipPlansScreenServices services, MembershipPlan plan)
{
    openSheet(context, [services, plan]() -> QWidget* {
        return new MembershipPlanDialog(Mode::edit, services, plan, std::nullopt);
    });
}

// Prefers the texts provided by the surrounding widgets. Where there are none, it looks them up
// for the current locale once and keeps them, so a later change of locale doesn't alter that
// fallback.
const AppLocalizations& MembershipPlanDialog::texts() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return *scoped;
    }
    if (!texts_) {
        texts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return *texts_;
}

// Makes the sheet take up a changed content height. The route is sent a resize event with its
// present size as both old and new size, which runs its resize handling at once although nothing
// was resized. Outside a route only the geometry hint is updated.
void MembershipPlanDialog::fitBody()
{
    updateGeometry();
    if (MerovinSheetRoute* route = MerovinSheetRoute::of(this)) {
        QResizeEvent resize(route->size(), route->size());
        QCoreApplication::sendEvent(route, &resize);
    }
}

// Reads the companies and rebuilds the ticked connections from them. It runs at opening and again
// after a price was recreated; each run replaces the ticks, including those changed by hand. A
// failed read is logged and treated as no companies, so callers get no exception from it.
QCoro::Task<> MembershipPlanDialog::loadCompanies()
{
    std::vector<Company> companies;
    bool read = false;
    try {
        if (services_.pricing) {
            QCoro::Task<std::vector<Company>> reading = services_.pricing->companies();
            companies = co_await std::move(reading);
            read = true;
        }
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error loading companies:" << exceptionText(std::current_exception());
    }
    loadingCompanies_ = false;
    companies_ = read ? std::move(companies) : std::vector<Company>{};
    selection_.clear();
    // A new plan starts with every connection ticked, an edited one with those it already has a
    // price for. With connections A and B and a price for A, an add ticks both and an edit ticks
    // A.
    for (const PlanConnection& connection : planConnections(companies_)) {
        if (mode_ == Mode::add || (plan_ && existingPriceOf(*plan_, connection))) {
            selection_.insert(connection.key());
        }
    }
    // Syncing starts switched on for a new plan as soon as there is a connection to sync to. An
    // edit leaves both members alone here, since loadStripeMode sets its switch.
    if (mode_ == Mode::add) {
        hasConnections_ = !selection_.empty();
        sync_ = hasConnections_;
    }
    showState();
}

QCoro::Task<> MembershipPlanDialog::loadStripeMode()
{
    const std::optional<QString> user = services_.account ? services_.account->signedInUserId() : std::nullopt;
    if (!user || !services_.pricing) {
        co_return;
    }
    // The person's own record decides whether prices are offered on an edit.
    const std::shared_ptr<MembershipPlanPricing> pricing = services_.pricing;
    QCoro::Task<bool> testCheck = pricing->isModeConnected(*user, kStripeTestMode);
    const bool test = co_await std::move(testCheck);
    QCoro::Task<bool> liveCheck = pricing->isModeConnected(*user, kStripeLiveMode);
    const bool live = co_await std::move(liveCheck);
    // Written together once both answers are in, so no redraw in between can show a state where
    // only one mode has been checked. Either mode is enough to switch syncing on.
    testConnected_ = test;
    liveConnected_ = live;
    sync_ = test || live;
    showState();
}

// Decides whether the Stripe sections appear. An add asks whether the companies brought any
// connection, an edit whether the signed-in user is connected in test or live mode; until those
// loads finish, the answer rests on the initial values.
bool MembershipPlanDialog::stripeShown() const
{
    return mode_ == Mode::add ? hasConnections_ : (testConnected_ || liveConnected_);
}

void MembershipPlanDialog::setSync(bool on)
{
    sync_ = on;
    showState();
}

void MembershipPlanDialog::setPublic(bool on)
{
    isPublic_ = on;
    showState();
}

void MembershipPlanDialog::setBilling(StripeBillingType billing)
{
    billing_ = billing;
    showState();
}

void MembershipPlanDialog::toggleConnection(const QString& key)
{
    // The erase reports how many keys it removed: 1 means the connection was ticked and is now
    // off, 0 means it wasn't and gets inserted.
    if (!selection_.erase(key)) {
        selection_.insert(key);
    }
    showState();
}

void MembershipPlanDialog::save()
{
    // Drops a second press while a save is running. The flag is set in savePlan after validation,
    // so a form with errors doesn't lock the button.
    if (saving_) {
        return;
    }
    scope_.start([this] { return savePlan(); });
}

// Lays the form's values over `base`. Fields the form doesn't cover, such as the id, owner,
// creation time and price ids, stay as they are in `base`, which is why an edit must pass the
// opened plan and not an empty one.
MembershipPlan MembershipPlanDialog::planFromForm(const MembershipPlan& base) const
{
    const MembershipPlanFormValues values = form_->values();
    const QString language = AppL10n::locale().language;
    MembershipPlan plan = base;
    plan.name = values.name.trimmed();
    plan.description = values.description.trimmed();
    plan.type = values.type;
    // A duration that gives no number becomes 1; in the same way a price becomes 0 and the VAT
    // rate 25.
    plan.duration = typedInteger(values.duration).value_or(1);
    plan.durationUnit = values.unit;
    // Other types drop the quantity, so changing a plan's type away from timeWithQuantity clears
    // the number it had.
    plan.quantity = values.type == MembershipType::timeWithQuantity ? typedInteger(values.arrivals) : std::nullopt;
    plan.price = typedDecimal(values.price).value_or(0);
    plan.dailyEntranceLimit = values.dailyLimit.trimmed().isEmpty() ? std::nullopt : typedInteger(values.dailyLimit);
    plan.isPublic = isPublic_;
    plan.stripeBillingType = billing_;
    plan.priceIncludesVat = values.priceIncludesVat;
    plan.requiresVerification = values.requiresVerification;
    plan.vatPercentage = typedDecimal(values.vat).value_or(25);
    // Takes the trimmed name set above. Where no localized texts result, those already in `base`
    // are kept and not cleared; the descriptions follow the same rule.
    if (const auto names = localizedPlanTexts(language, plan.name, values.nameEnglish.trimmed())) {
        plan.localizedNames = names;
    }
    if (const auto descriptions = localizedPlanTexts(language, plan.description, values.descriptionEnglish.trimmed())) {
        plan.localizedDescriptions = descriptions;
    }
    return plan;
}

// Names each connection by company and mode, because one company can be connected in both modes
// and the name alone wouldn't tell them apart. Connections are joined as "North (mode), South
// (mode)", and an empty list gives an empty text.
QString MembershipPlanDialog::accountsText(const std::vector<PlanConnection>& connections) const
{
    const AppLocalizations& t = texts();
    QStringList names;
    for (const PlanConnection& connection : connections) {
        const QString mode = connection.mode == kStripeLiveMode ? t.stripeLiveMode() : t.stripeTestMode();
        names << connection.companyName + QStringLiteral(" (") + mode + QStringLiteral(")");
    }
    return names.join(QStringLiteral(", "));
}

// Carries one save from validation to closing the sheet. An invalid form ends it before any state
// changes. A later failure leaves the sheet open with an error notice, so the user can press save
// again.
QCoro::Task<> MembershipPlanDialog::savePlan()
{
    if (!form_->validate()) {
        co_return;
    }
    const AppLocalizations& t = texts();
    // Set before the first await, so that save() turns away further presses and the redraw blocks
    // both buttons.
    saving_ = true;
    notice_.reset();
    showState();
    try {
        AccountSource* account = services_.account;
        const std::optional<QString> user = account ? account->signedInUserId() : std::nullopt;
        if (!user) {
            throw PlanDialogFailure("User not authenticated");
        }
        // The account being acted for comes first, then the effective user, then the signed-in
        // user. With no acting account and effective user "u2", a session signed in as "u1" uses
        // "u2".
        const QString accountId = account->actingAccountId().value_or(account->effectiveUserId().value_or(*user));
        MembershipPlan plan;
        if (mode_ == Mode::add) {
            MembershipPlan base;
            base.createdMs = Clock::instance().nowMs();
            base.isActive = true;
            base.userId = accountId;
            base.templateId = templateId_.value_or(QString());
            plan = planFromForm(base);
            // A new employee plan gets a duration of 1 whatever the duration field holds.
            plan.duration = plan.type == MembershipType::employee ? 1 : plan.duration;
        } else {
            plan = planFromForm(*plan_);
            plan.updatedMs = Clock::instance().nowMs();
        }
        std::vector<PlanConnection> leftOut;
        std::vector<PlanConnection> archiveRefused;
        // Prices are touched only when syncing is on and the plan is public. Otherwise the plan
        // goes to the store with the price ids its base had.
        if (sync_ && isPublic_ && (mode_ == Mode::add || stripeShown())) {
            // Prices made by a save whose store failed are the starting point of this one.
            const MembershipPlan madeFor = priced_ ? *priced_ : (mode_ == Mode::add ? plan : *plan_);
            // planFromForm started from the opened or an empty plan, which knows nothing of prices
            // made by the earlier attempt. Say the first save made a price and then failed to
            // store: without this copy the retry would pass syncPrices a plan that lacks that
            // price's id.
            if (priced_) {
                plan.stripePriceIds = priced_->stripePriceIds;
                plan.stripeTestPriceId = priced_->stripeTestPriceId;
                plan.stripeLivePriceId = priced_->stripeLivePriceId;
            }
            // An edit makes prices under the plan's own owner, even when another account is
            // acting; the acting account serves for new plans and for plans without an owner.
            const QString priceAccount = mode_ == Mode::edit && !plan_->userId.isEmpty() ? plan_->userId : accountId;
            // Local copies, so ticking a row or reloading the companies during the await doesn't
            // change what this run works on.
            std::vector<PlanConnection> connections = planConnections(companies_);
            std::set<QString> selected = selection_;
            const std::shared_ptr<MembershipPlanPricing> pricing = services_.pricing;
            QCoro::Task<PlanPriceRun> syncing = pricing->syncPrices(plan, madeFor, connections, selected, priceAccount);
            PlanPriceRun run = co_await std::move(syncing);
            plan = run.plan;
            // Kept before the store is tried. If storing throws, the next save picks up these
            // prices above.
            priced_ = plan;
            leftOut = run.leftOut;
            archiveRefused = run.archiveRefused;
        }
        QPointer<MembershipPlansProvider> store = services_.plans;
        // An empty `opened` makes storePlan add the plan; a filled one makes it update.
        const std::optional<MembershipPlan> opened = mode_ == Mode::edit ? plan_ : std::nullopt;
        const bool adding = mode_ == Mode::add;
        // The store runs to its end even when the sheet closes meanwhile.
        const std::function<QCoro::Task<>()> storing = [store, plan, opened] { return storePlan(store, plan, opened); };
        // The task holds copies and no reference to the dialog, which is what lets it run in the
        // application's scope. Anything added to its captures must keep to that.
        co_await TaskScope::application().run(storing);
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::success;
        QString message = adding ? t.membershipPlanCreatedSuccess() : t.membershipPlanUpdatedSuccess();
        // The plan is stored at this point, so refused or left-out accounts are a warning and not
        // a failure. The success text moves to the title and the body gets one line for each kind
        // of problem: with both kinds, two lines.
        if (!leftOut.empty() || !archiveRefused.empty()) {
            toast.tone = MerovinToastTone::warning;
            toast.title = message;
            QStringList warnings;
            if (!leftOut.empty()) {
                warnings << t.stripePricesLeftOut(accountsText(leftOut));
            }
            if (!archiveRefused.empty()) {
                warnings << t.stripeArchiveRefused(accountsText(archiveRefused));
            }
            message = warnings.join(QLatin1Char('\n'));
        }
        // The toast comes before the close because it is shown through this widget.
        showMerovinToast(this, message, toast);
        closeMerovinSheet(this);
        // Leaves with saving_ still set, so the buttons stay blocked while the sheet goes away.
        // Only the failure path below resets it.
        co_return;
    } catch (const std::exception&) {
        const QString detail = friendlyErrorMessage(std::current_exception());
        notice_ =
            Notice{mode_ == Mode::add ? t.failedToCreateMembershipPlan(detail) : t.failedToUpdateMembershipPlan(detail),
                   QString(), toneCode(MerovinNoticeTone::error)};
    }
    saving_ = false;
    showState();
}

// Starts a fresh price for one connection. It does nothing without a stored plan, without a
// signed-in user or while the same key is in progress; different connections may run side by side.
// The key is looked up again in the current companies, and a connection without a price on the
// plan is ignored.
void MembershipPlanDialog::recreate(const QString& key)
{
    if (!plan_ || recreating_.contains(key) || !services_.account || !services_.account->signedInUserId()) {
        return;
    }
    for (const PlanConnection& connection : planConnections(companies_)) {
        if (connection.key() == key && existingPriceOf(*plan_, connection)) {
            // Marked before the task starts, so a second press on the same row is turned away and
            // the row is drawn busy.
            recreating_.insert(key);
            notice_.reset();
            showState();
            scope_.start([this, connection] { return recreateRow(connection); });
            return;
        }
    }
}

// Takes the connection by value, since the loop variable it came from is gone once recreate
// returns.
QCoro::Task<> MembershipPlanDialog::recreateRow(PlanConnection connection)
{
    const AppLocalizations& t = texts();
    // A copy, because it serves as the comparison state for the store while plan_ may be replaced
    // during the await.
    const MembershipPlan opened = *plan_;
    // A plan without an owner uses the signed-in user. recreate has checked that an account is
    // there, so it can be used here without a test.
    const QString priceAccount =
        opened.userId.isEmpty() ? services_.account->signedInUserId().value_or(QString()) : opened.userId;
    QPointer<MembershipPlansProvider> store = services_.plans;
    const std::shared_ptr<MembershipPlanPricing> pricing = services_.pricing;
    try {
        // The new price is stored on the plan even when the sheet closes meanwhile.
        const std::function<QCoro::Task<MembershipPlan>()> recreating = [store, pricing, opened, connection,
                                                                         priceAccount] {
            return recreateAndStore(store, pricing, opened, connection, priceAccount);
        };
        const MembershipPlan stored = co_await TaskScope::application().run(recreating);
        // From now on the sheet works from the plan as stored.
        plan_ = stored;
        // These are ids from a save that wasn't stored. If they stayed, the next save would copy
        // them over the price just recreated.
        if (priced_) {
            priced_.reset();
        }
        // Must follow the assignment to plan_, because on an edit the ticks are worked out from
        // the prices on that plan.
        co_await loadCompanies();
        const QString mode = connection.mode == kStripeLiveMode ? t.stripeLiveMode() : t.stripeTestMode();
        notice_ = Notice{t.stripePriceResyncedBody(connection.companyName, mode), t.stripePriceResynced(),
                         toneCode(MerovinNoticeTone::success)};
    } catch (const std::exception&) {
        notice_ = Notice{friendlyErrorMessage(std::current_exception()), t.stripeResyncFailed(),
                         toneCode(MerovinNoticeTone::error)};
    }
    // Reached after success and failure alike. The key has to go before the redraw, or the row
    // would stay busy and refuse another try.
    recreating_.erase(connection.key());
    showState();
}

void MembershipPlanDialog::refresh()
{
    const AppLocalizations& t = texts();
    const MembershipPlanMetrics& m = kMembershipPlanMetrics;
    // The value beside the key never changes, so the form and what was typed in it survive
    // redraws. It is filled from the plan once, when built; form_ is set in the same step and used
    // by saving.
    QList<QWidget*> rows{row(QStringLiteral("form"), true, [&] {
        form_ = new MembershipPlanForm(plan_ ? MembershipPlanFormValues::of(*plan_) : MembershipPlanFormValues(), t);
        connect(form_, &MembershipPlanForm::resized, this, &MembershipPlanDialog::fitBody);
        return form_;
    })};
    if (stripeShown()) {
        rows << stripeSections();
    }
    if (notice_) {
        // The list names everything the notice shows, so a different message, title or tone counts
        // as a different notice.
        const QStringList view{notice_->message, notice_->title, QString::number(notice_->tone)};
        rows << row(QStringLiteral("notice"), view, [&] {
            auto* notice = new MerovinNotice(toneOf(notice_->tone), notice_->message, notice_->title);
            notice->setObjectName(QStringLiteral("membership-plan-notice"));
            return notice;
        });
    }
    SheetFormView view;
    view.title = mode_ == Mode::add ? t.addMembershipPlan() : t.editMembershipPlan();
    view.icon = MerovinIcon::rounded(mode_ == Mode::add ? QStringLiteral("add") : QStringLiteral("edit"));
    view.rows = {box(QStringLiteral("body"), Qt::Vertical, rows, {}, m.fieldGap)};
    view.scrollable = true;
    view.maxWidth = m.sheetWidth;
    view.actions = {cancel_, confirm_};
    view.busy = saving_;
    showForm(view);
}

// The common last step of a state change. The buttons are set first because refresh places them,
// and the fit comes after the rows are rebuilt since they decide the height. The signal goes out
// last, when the sheet already shows the new state.
void MembershipPlanDialog::showState()
{
    // An empty function takes away the cancel action, so the sheet can't be cancelled in the
    // middle of a save.
    cancel_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    confirm_->setBusy(saving_);
    refreshNow();
    fitBody();
    emit stateChanged();
}

MerovinSection* MembershipPlanDialog::keptSection(const QString& key, const QString& title, const QList<QWidget*>& rows,
                                                  const std::optional<QString>& footer)
{
    // The last entry tells a missing footer from an empty one, which would otherwise give the same
    // list.
    const QStringList view{title, footer.value_or(QString()), QString::number(footer.has_value())};
    // The cast relies on each key passed here belonging to a MerovinSection and to no other kind
    // of row.
    auto* shown = static_cast<MerovinSection*>(row(key, view, [&] {
        MerovinSectionData data;
        data.title = title;
        data.rows = rows;
        data.dividers = true;
        data.footer = footer;
        return new MerovinSection(data);
    }));
    // A section kept from an earlier redraw still holds the rows it was built with, so the current
    // ones are set each time.
    shown->setRows(rows);
    return shown;
}

// Builds one or two sections. With syncing off there is just the switch; with it on, billing and
// the public switch join it and the list of accounts follows.
QList<QWidget*> MembershipPlanDialog::stripeSections()
{
    const AppLocalizations& t = texts();
    QList<QWidget*> rows;
    MerovinSwitchTileData syncRow;
    syncRow.icon = MerovinIcon::outlined(QStringLiteral("sync"));
    syncRow.title = t.syncToStripe();
    syncRow.subtitle = mode_ == Mode::add ? t.stripeAutoCreatePriceHint() : t.stripeUpdatePriceHint();
    syncRow.value = sync_;
    syncRow.onChanged = [this](bool on) { setSync(on); };
    QWidget* syncTile = switchRow(QStringLiteral("sync"), syncRow);
    syncTile->setObjectName(QStringLiteral("membership-plan-sync"));
    rows << syncTile;
    if (sync_) {
        // The hint under the segments depends on the billing type, so that type is the row's value
        // and a change of it brings the matching hint.
        rows << row(QStringLiteral("billing"), static_cast<int>(billing_), [&] {
            auto* billing = new QWidget();
            auto* billingColumn = new QVBoxLayout(billing);
            billingColumn->setContentsMargins(kSettingsTileMetrics.padding);
            const QList<MerovinSegment<StripeBillingType>> billings{
                {StripeBillingType::oneTime, t.oneTimePayment(), {}},
                {StripeBillingType::recurring, t.recurringSubscription(), {}},
            };
            auto* segments = new MerovinSegmented<StripeBillingType>(
                billings, billing_, [this](const StripeBillingType& value) { setBilling(value); }, true);
            segments->setObjectName(QStringLiteral("membership-plan-billing"));
            billingColumn->addWidget(segments);
            billingColumn->addWidget(
                new MerovinText(billing_ == StripeBillingType::recurring ? t.stripeBillingRecurringHint()
                                                                         : t.stripeBillingOneTimeHint(),
                                merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 0));
            return billing;
        });
        MerovinSwitchTileData publicRow;
        publicRow.icon = MerovinIcon::outlined(QStringLiteral("public"));
        publicRow.title = t.publicPlan();
        publicRow.subtitle = t.publicPlanDescription();
        publicRow.value = isPublic_;
        publicRow.onChanged = [this](bool on) { setPublic(on); };
        QWidget* publicTile = switchRow(QStringLiteral("public"), publicRow);
        publicTile->setObjectName(QStringLiteral("membership-plan-public"));
        rows << publicTile;
    }
    QList<QWidget*> sections{keptSection(QStringLiteral("sync-section"), t.syncToStripe(), rows, std::nullopt)};
    if (!sync_) {
        return sections;
    }
    QList<QWidget*> accounts;
    const std::vector<PlanConnection> connections = planConnections(companies_);
    // Asked before the test for an empty list, because the list is also empty until the companies
    // arrive, and the notice about missing accounts would then appear too early.
    if (loadingCompanies_) {
        accounts << row(QStringLiteral("accounts-loading"), true, [&] {
            MerovinSettingsTileData loading;
            loading.title = t.loading();
            loading.trailing = MerovinTrailing::busy();
            auto* tile = new MerovinSettingsTile(loading);
            tile->setObjectName(QStringLiteral("membership-plan-accounts-loading"));
            return tile;
        });
    } else if (connections.empty()) {
        accounts << row(QStringLiteral("no-accounts"), true, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::info, t.noStripeAccountsConnected());
            notice->setObjectName(QStringLiteral("membership-plan-no-accounts"));
            return notice;
        });
    } else {
        for (const PlanConnection& connection : connections) {
            const QString key = connection.key();
            const bool existing = mode_ == Mode::edit && plan_ && existingPriceOf(*plan_, connection).has_value();
            // Everything connectionRow draws from has to be in this list, or a row could keep
            // showing an old state. Ticking an account changes the last entry, starting a
            // recreation the one before it.
            const QStringList view{connection.companyName,
                                   connection.connectedAccountId,
                                   connection.mode,
                                   QString::number(existing),
                                   QString::number(recreating_.contains(key)),
                                   QString::number(selection_.contains(key))};
            accounts << row(QStringLiteral("connection-") + key, view, [&] { return connectionRow(connection); });
        }
    }
    sections << keptSection(QStringLiteral("accounts-section"), t.syncToStripeAccounts(), accounts,
                            mode_ == Mode::add ? t.stripeSyncAccountsHintAdd() : t.stripeSyncAccountsHintEdit());
    return sections;
}

// Draws one account. Its two check marks mean different things: the one beside the mode badge says
// the plan already has a price there, the one at the end says the account is ticked for syncing.
// The button for a fresh price is there only with an existing price.
QWidget* MembershipPlanDialog::connectionRow(const PlanConnection& connection)
{
    const AppLocalizations& t = texts();
    const QString key = connection.key();
    const bool live = connection.mode == kStripeLiveMode;
    const bool existing = mode_ == Mode::edit && plan_ && existingPriceOf(*plan_, connection);
    auto* under = new QWidget();
    auto* badges = new QHBoxLayout(under);
    badges->setContentsMargins(QMargins());
    badges->setSpacing(kMembershipPlanMetrics.badgeGap);
    badges->addWidget(new MerovinBadge(live ? t.stripeLiveMode() : t.stripeTestMode(),
                                       live ? MerovinBadgeTone::brand : MerovinBadgeTone::neutral));
    if (existing) {
        auto* check = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")),
                                          kMembershipPlanMetrics.existingCheckSize, palette::color(palette::kSuccess));
        check->setObjectName(QStringLiteral("stripe-connection-priced-") + key);
        badges->addWidget(check);
    }
    badges->addStretch();
    auto* end = new QWidget();
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(QMargins());
    endRow->setSpacing(kMembershipPlanMetrics.rowButtonGap);
    if (existing) {
        const bool busy = recreating_.contains(key);
        // While the price is being made, the button is busy and has no action; recreate would also
        // turn the press away.
        auto* again = new MerovinIconButton(
            MerovinIcon::rounded(QStringLiteral("sync")), t.stripeForceRecreateHint(),
            busy ? std::function<void()>() : [this, key] { recreate(key); }, false, busy);
        again->setObjectName(QStringLiteral("stripe-connection-recreate-") + key);
        endRow->addWidget(again);
    }
    if (selection_.contains(key)) {
        auto* mark = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")),
                                         kMembershipPlanMetrics.checkSize, palette::color(palette::kAccent));
        mark->setObjectName(QStringLiteral("stripe-connection-selected-") + key);
        endRow->addWidget(mark);
    } else {
        // An empty box as large as the mark, so the recreate button doesn't shift when the row is
        // ticked or cleared.
        auto* space = new QWidget();
        space->setFixedSize(kMembershipPlanMetrics.checkSize, kMembershipPlanMetrics.checkSize);
        endRow->addWidget(space);
    }
    MerovinSettingsTileData data;
    data.title = connection.companyName;
    data.subtitle = connection.connectedAccountId;
    data.content = under;
    data.trailing = end;
    // Captures the key and not the connection, which belongs to a list that is gone once the
    // sections are built.
    data.onTap = [this, key] { toggleConnection(key); };
    auto* tile = new MerovinSettingsTile(data);
    tile->setObjectName(QStringLiteral("stripe-connection-") + key);
    return tile;
}

} // namespace merovin
