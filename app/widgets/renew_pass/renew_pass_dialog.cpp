/*
 * Runs the renewal of one pass, from the choices in the expiration selector to the write and its
 * outcome. The selector's reports are applied a frame later to the dialog's option, date, plan and
 * arrivals, and showState then passes the selected option and plan back to the selector, sets what
 * the buttons do and redraws the form. renewPass turns those choices into custom fields and an
 * expiry through the renewal rules and hands them to the renew service. While a renewal is under
 * way or a chosen plan's date is still pending, renewing_ and planDatePending_ hold back a further
 * one.
 */
#include "app/widgets/renew_pass/renew_pass_dialog.h"
#include "app/l10n/app_localizations.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/log/log_categories.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "app/widgets/renew_pass/renew_pass_rules.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"
#include "platform/errors/error.h"
#include "platform/os/after_next_frame.h"

#include <QCoreApplication>
#include <QDebug>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Given to both the sheet and the form inside it, so the two widths agree.
constexpr int kRenewSheetWidth = 480;

// A failure the dialog itself raises; shown as "Exception: " and its text.
class RenewFailure : public Error {
public:
    explicit RenewFailure(const std::string& message) : Error({"renew_pass", "failed"}, message) {}
};

// Reads a text or a whole number as text, so an id stored as 42 comes back as "42". A missing key,
// a null or any other kind gives none.
std::optional<QString> textIn(const firestore::Map& map, const char* key)
{
    const firestore::Value* value = map.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    return std::nullopt;
}

// A missing key or a value that is not a map reads as an empty map, so lookups in the result
// simply find nothing.
firestore::Map mapIn(const firestore::Map& map, const char* key)
{
    const firestore::Value* value = map.find(key);
    return value && value->isMap() ? value->asMap() : firestore::Map();
}

} // namespace

RenewPassDialog::RenewPassDialog(firestore::Map pass, std::function<void()> onRenewed, RenewPassServices services,
                                 QWidget* parent)
    : SheetBase(parent), pass_(std::move(pass)), onRenewed_(std::move(onRenewed)), services_(std::move(services)),
      option_(QStringLiteral("oneMonth"))
{
    setObjectName(QStringLiteral("renew-pass-dialog"));
    const LocalZone& zone = LocalZone::current();
    QString error;
    // A pass without a readable expiry leaves currentExpiry_ empty, and no renewal then counts as
    // shortening it. The error text goes to the log only.
    currentExpiry_ = currentPassExpiry(pass_, zone, &error);
    if (!error.isEmpty()) {
        qCDebug(lcPasses).noquote() << "Error parsing current expiry date:" << error;
    }
    // Computed from the same option the selector starts with, so the dialog already has a date
    // before the selector reports one.
    date_ = presetExpirationDate(option_, std::nullopt, clock().nowMs(), zone);

    // The buttons must exist before the first refresh, which lists both of them as the form's
    // actions.
    const AppLocalizations* texts = catalogue();
    cancel_ = MerovinButton::secondary(texts->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("renew-pass-cancel"));
    confirm_ = new MerovinButton(texts->renewPass(), [this] { scope_.start([this] { return renewPass(); }); });
    confirm_->setObjectName(QStringLiteral("renew-pass-confirm"));

    // The selector is created while the form is first built, so selector_ can be connected only
    // after this call.
    refreshNow();
    connect(selector_, &DynamicExpirationSelector::contentChanged, this, &RenewPassDialog::fitBody);
    showState();
}

void RenewPassDialog::fitBody()
{
    updateGeometry();
    if (MerovinSheetRoute* route = MerovinSheetRoute::of(this)) {
        // The route keeps its size, so no resize event would come by itself. Sending one with
        // equal old and new sizes makes it handle the body's new height at once.
        QResizeEvent resize(route->size(), route->size());
        QCoreApplication::sendEvent(route, &resize);
    }
}

// Defined here because destroying fallbackTexts_ needs the full AppLocalizations type, which the
// header only declares.
RenewPassDialog::~RenewPassDialog() = default;

QCoro::Task<> RenewPassDialog::open(QWidget* context, firestore::Map pass, std::function<void()> onRenewed,
                                    RenewPassServices services, bool barrierDismissible)
{
    // The builder holds its own copies of the pass, the callback and the services, and copies them
    // again for each dialog it makes.
    const MerovinSheetBuilder builder = [pass, onRenewed, services]() -> QWidget* {
        return new RenewPassDialog(pass, onRenewed, services);
    };
    MerovinSheetOptions options;
    options.barrierDismissible = barrierDismissible;
    options.maxWidth = kRenewSheetWidth;
    co_await showMerovinSheetAny(context, builder, options);
}

Clock& RenewPassDialog::clock() const
{
    return services_.clock ? *services_.clock : Clock::instance();
}

const AppLocalizations* RenewPassDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    // The fallback is looked up once and kept by the dialog, so the returned pointer stays valid
    // for the dialog's life, even across the wait in renewPass.
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void RenewPassDialog::later(std::function<void()> apply)
{
    runAfterNextFrame(this, std::move(apply));
}

ExpirationSelectorInputs RenewPassDialog::selectorInputs() const
{
    const firestore::Map custom = mapIn(pass_, "customFields");
    ExpirationSelectorInputs inputs;
    inputs.selectedExpiration = option_;
    inputs.currentExpiryDate = currentExpiry_;
    inputs.templateId = textIn(pass_, "templateId");
    inputs.initialPlanId = textIn(pass_, "membershipPlanId");
    inputs.initialPlanName = textIn(custom, "membershipType");
    inputs.planExpiry = services_.planExpiry;
    return inputs;
}

// Adds the chosen plan to the inputs derived from the pass. buildSelector leaves it out, so a new
// selector starts from the pass's own plan id and name.
void RenewPassDialog::passInputsToSelector()
{
    ExpirationSelectorInputs inputs = selectorInputs();
    inputs.selectedPlan = plan_;
    selector_->setInputs(inputs);
}

// Each report is applied through later, because showState calls setInputs on the very selector
// that is still reporting. The constructor connects contentChanged only once, so the selector
// built first has to remain the one in use.
DynamicExpirationSelector* RenewPassDialog::buildSelector()
{
    ExpirationSelectorReports reports;
    reports.onExpirationChanged = [this](std::optional<QString> key) {
        later([this, key] {
            option_ = key;
            showState();
        });
    };
    reports.onExpirationDateChanged = [this](QDateTime date) {
        later([this, date] {
            date_ = date;
            // The date that a plan choice was waiting for has arrived, so renewing becomes
            // possible again.
            planDatePending_ = false;
            showState();
        });
    };
    reports.onPlanChanged = [this](std::optional<MembershipPlan> plan) {
        later([this, plan] {
            plan_ = plan;
            // A chosen plan's expiry follows; renewing before it lands would use the previous date.
            planDatePending_ = plan.has_value();
            // Arrivals entered for the previous plan must not be sent with the new one.
            initialArrivals_ = 0;
            showState();
        });
    };
    reports.onInitialArrivalsChanged = [this](int arrivals) {
        // Neither the form nor the readiness of the confirm button depends on the arrivals, so no
        // showState is needed.
        later([this, arrivals] { initialArrivals_ = arrivals; });
    };
    selector_ = new DynamicExpirationSelector(selectorInputs(), reports, services_.plans, services_.clock);
    return selector_;
}

void RenewPassDialog::refresh()
{
    const AppLocalizations* texts = catalogue();
    QList<QWidget*> rows{row(QStringLiteral("selector"), true, [this] { return buildSelector(); })};
    // One notice at most: the last failure, else the warning that the renewal shortens the pass.
    const bool shortens = !planDatePending_ && renewalShortensPass(currentExpiry_, date_);
    if (error_) {
        rows.append(row(QStringLiteral("error"), *error_, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *error_);
            notice->setObjectName(QStringLiteral("renew-pass-error"));
            return notice;
        }));
    } else if (shortens) {
        rows.append(row(QStringLiteral("shortens"), true, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::warning, texts->renewalEndsBeforeCurrentExpiry());
            notice->setObjectName(QStringLiteral("renew-pass-shortens"));
            return notice;
        }));
    }
    SheetFormView view;
    view.title = texts->renewPass();
    view.icon = MerovinIcon::rounded(QStringLiteral("autorenew"));
    view.rows = {box(QStringLiteral("body"), Qt::Vertical, rows)};
    view.maxWidth = kRenewSheetWidth;
    view.actions = {cancel_, confirm_};
    view.busy = renewing_;
    showForm(view);
}

void RenewPassDialog::showState()
{
    passInputsToSelector();
    // An empty callback keeps cancel from closing the sheet while the renewal is being sent.
    cancel_->setOnPressed(renewing_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    confirm_->setBusy(renewing_);
    const bool shortens = !planDatePending_ && renewalShortensPass(currentExpiry_, date_);
    // The same conditions as the guard at the top of renewPass; change the two together, or the
    // button would be active for a call that returns at once.
    const bool ready = option_ && date_ && !renewing_ && !planDatePending_ && !shortens;
    confirm_->setOnPressed(ready ? std::function<void()>([this] { scope_.start([this] { return renewPass(); }); })
                                 : std::function<void()>());
    // The rows are renewed before fitting, since a notice that appears or goes changes the body's
    // height.
    refreshNow();
    fitBody();
}

QCoro::Task<> RenewPassDialog::renewPass()
{
    // Checked again here because the method is public and can be reached without the button.
    // renewing_ is set before the first wait, so a second call during the write returns here.
    if (!option_ || !date_ || renewing_ || planDatePending_ || renewalShortensPass(currentExpiry_, date_)) {
        co_return;
    }
    const AppLocalizations* texts = catalogue();
    renewing_ = true;
    error_.reset();
    showState();
    std::optional<QString> failure;
    try {
        const std::optional<QString> passId = textIn(pass_, "id");
        if (!passId) {
            throw RenewFailure("Pass ID is missing");
        }
        // Copied so that the rest of the renewal works with one plan, even if a late report
        // changes plan_.
        const std::optional<MembershipPlan> plan = plan_;
        const firestore::Map fields =
            renewedCustomFields(pass_, renewalCustomFields(plan, initialArrivals_, *date_, pass_));
        qCDebug(lcPasses).noquote() << "RenewPassDialog: renewing pass" << *passId << "plan"
                                    << (plan ? plan->name + QStringLiteral(" / ") + membershipTypeName(plan->type)
                                             : QStringLiteral("None"))
                                    << "until" << date_->toString(Qt::ISODateWithMs);
        const QDateTime expiry = renewalExpiry(plan, *date_, clock().nowMs(), LocalZone::current());
        const std::optional<QString> planId = plan ? std::optional<QString>(plan->id) : std::nullopt;
        // Stays false when no renew service was given, which then ends as a failed renewal.
        bool renewed = false;
        if (services_.renew) {
            // Written in the application's scope: a renewal under way finishes when the dialog goes first.
            auto write = [renew = services_.renew, fields, planId, id = *passId, expiry] {
                return renew(fields, planId, id, expiry);
            };
            QCoro::Task<bool> writing = TaskScope::application().run(std::move(write));
            renewed = co_await std::move(writing);
        }
        if (!renewed) {
            throw RenewFailure("Failed to renew pass");
        }
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::success;
        showMerovinToast(this, texts->passRenewed(), toast);
        // Copied before the sheet closes, so the call below does not read a member of a dialog
        // that may be gone.
        const std::function<void()> onRenewed = onRenewed_;
        closeMerovinSheet(this);
        if (onRenewed) {
            onRenewed();
        }
        // renewing_ stays true after a success, so neither button can act again while the sheet
        // closes.
        co_return;
    } catch (const RenewFailure& error) {
        // The dialog's own failures keep their text, such as "Exception: Pass ID is missing";
        // other exceptions are worded by friendlyErrorMessage.
        failure = QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
    } catch (const std::exception&) {
        failure = friendlyErrorMessage(std::current_exception());
    }
    // Reached only after a failure, and both handlers have set the text. The option, date, plan
    // and arrivals are left untouched for another try.
    renewing_ = false;
    error_ = texts->failedToRenewPass(*failure);
    showState();
}

} // namespace merovin
