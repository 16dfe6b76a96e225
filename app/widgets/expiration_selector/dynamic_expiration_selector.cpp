/*
 * Lets the user choose a membership plan, a start date and, for some plans, an initial arrivals
 * count, and reports the resulting expiry through callbacks. The widget keeps its own copy of
 * these choices; picking a plan or a start updates that copy, redraws the whole body and then
 * starts a coroutine that works out the date and reports it. Plans are loaded at the first show
 * and again when the template changes. Reports about a plan or an expiration key wait for the next
 * frame, while start changes are reported without that delay. The owner passes new values in as
 * one set, which is compared with the old one to decide what to redo.
 */
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/l10n/app_localizations.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_choice.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/l10n/app_l10n.h"
#include "app/log/log_categories.h"
#include "app/providers/membership_plans_provider.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"
#include "platform/os/after_next_frame.h"

#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The end-date row: the label, a calendar icon and the date (or the hint to pick a plan).
MerovinInfoRow* endDateRow(const QString& label, const QString& value)
{
    MerovinInfoRowData data;
    data.label = label;
    data.value = value;
    data.icon = MerovinIcon::outlined(QStringLiteral("calendar_today"));
    auto* row = new MerovinInfoRow(data);
    row->setObjectName(QStringLiteral("expiration-end-date"));
    return row;
}

} // namespace

// Only draws the first body. No plans are loaded and nothing is reported until the widget is
// shown, so the owner can finish its own setup first. chosen_ is read from inputs_ because the
// parameter has already been moved from.
DynamicExpirationSelector::DynamicExpirationSelector(ExpirationSelectorInputs inputs, ExpirationSelectorReports reports,
                                                     MembershipPlansProvider* plans, Clock* clock, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), reports_(std::move(reports)), provider_(plans), clock_(clock),
      chosen_(inputs_.selectedPlan), startOption_(kStartToday), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("expiration-selector"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

DynamicExpirationSelector::~DynamicExpirationSelector() = default;

// A null clock means the shared instance, so every reading of the current time here has to go
// through this method for an injected clock to take effect.
Clock& DynamicExpirationSelector::clock() const
{
    return clock_ ? *clock_ : Clock::instance();
}

// Prefers the texts found through the widget's surroundings. The fallback is looked up once and
// then kept, so it stays in the locale that was current at its first use.
const AppLocalizations* DynamicExpirationSelector::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void DynamicExpirationSelector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears; started_ keeps later ones from loading
    // and reporting again.
    if (started_) {
        return;
    }
    started_ = true;
    loads_.restart().start([this] { return loadPlans(); });
    reportKeyDateAfterFrame();
}

void DynamicExpirationSelector::setInputs(ExpirationSelectorInputs inputs)
{
    // All three comparisons must come before the move, which overwrites the old values they need.
    const bool templateChanged = inputs.templateId != inputs_.templateId;
    const bool planChanged = inputs.selectedPlan != inputs_.selectedPlan;
    const bool keyChanged = inputs.selectedExpiration != inputs_.selectedExpiration;
    inputs_ = std::move(inputs);
    // The owner's plan replaces the local choice only when it differs from the plan passed last
    // time. Inputs that repeat the old plan leave a pick made here untouched.
    if (planChanged) {
        chosen_ = inputs_.selectedPlan;
        rebuild();
    }
    // Before the first show nothing is started, since showEvent will load and report from the
    // newest inputs anyway.
    if (templateChanged && started_) {
        loads_.restart().start([this] { return loadPlans(); });
    }
    if (keyChanged && started_) {
        reportKeyDateAfterFrame();
    }
}

QDateTime DynamicExpirationSelector::effectiveStart() const
{
    return effectiveMembershipStart(startOption_, customStart_, inputs_.currentExpiryDate, clock().nowMs(),
                                    LocalZone::current());
}

// The plan is taken by value because the coroutine can outlive the caller's object. The start is
// fixed before any wait, so a start picked meanwhile does not alter this result.
QCoro::Task<QDateTime> DynamicExpirationSelector::expiryOf(MembershipPlan plan) const
{
    const QDateTime start = effectiveStart();
    if (!inputs_.planExpiry) {
        co_return plan.calculateExpirationDate(start);
    }
    // The function is copied into the coroutine frame, so setInputs() can replace inputs_ during
    // the wait without destroying the callable in use.
    const PlanExpiry planExpiry = inputs_.planExpiry;
    QCoro::Task<QDateTime> calculating = planExpiry(std::move(plan), start);
    const QDateTime expiry = co_await std::move(calculating);
    co_return expiry;
}

// Shows the loading state, waits for a busy provider, then swaps in the plans and settles the
// choice. A missing provider gives an empty list rather than an error.
QCoro::Task<> DynamicExpirationSelector::loadPlans()
{
    loading_ = true;
    rebuild();
    const QString templateId = inputs_.templateId.value_or(QString());
    qCDebug(lcMemberships).noquote() << "ExpirationSelector: Loading membership plans with templateId:" << templateId;
    try {
        if (provider_ && provider_->isLoading()) {
            qCDebug(lcMemberships).noquote() << "ExpirationSelector: Provider is still loading, waiting...";
            // The wait is bounded: after kLoadWaitSteps pauses the load goes on with whatever the
            // provider holds. The provider is tested again on each pass because other code runs
            // during a pause.
            for (int step = 0; step < kLoadWaitSteps && provider_ && provider_->isLoading(); ++step) {
                co_await clock().sleep(kLoadWaitStepMs);
            }
        }
        std::vector<MembershipPlan> plans;
        if (provider_) {
            // Without a template id all active plans are offered.
            plans = templateId.isEmpty() ? provider_->activePlans() : provider_->getPlansByTemplate(templateId);
        }
        qCDebug(lcMemberships).noquote() << "ExpirationSelector: Loaded" << plans.size() << "membership plans";
        std::optional<MembershipPlan> found;
        // The initial plan is applied at most once and never over an existing choice. If the user
        // clears it later, another load does not bring it back.
        if (!autoSelected_ && !chosen_) {
            found = initialPlanOf(plans, inputs_.initialPlanId, inputs_.initialPlanName);
        }
        plans_ = std::move(plans);
        loading_ = false;
        if (found) {
            chosen_ = found;
            autoSelected_ = true;
        } else if (chosen_) {
            // Replaces the chosen plan with its freshly loaded version, so labels and dates use
            // current data. A chosen plan absent from the new list is kept as it was.
            for (const MembershipPlan& plan : plans_) {
                if (plan.id == chosen_->id) {
                    chosen_ = plan;
                }
            }
        }
        rebuild();
        if (found) {
            // Only an automatic choice is reported from here; a choice that was already there is
            // merely refreshed.
            runAfterNextFrame(this, [this] { scope_.start([this] { return reportPlanExpiry(false); }); });
        }
    } catch (const std::exception&) {
        qCDebug(lcMemberships).noquote() << "ExpirationSelector: Error loading plans:"
                                         << exceptionText(std::current_exception());
        // Ending the loading state here keeps the dropdown from staying disabled after a failure.
        // If no earlier load filled plans_, the redraw leaves an empty box.
        loading_ = false;
        rebuild();
    }
}

// The count goes back to zero before the redraw, so the new plan's arrivals field starts at 0
// instead of showing the old plan's number. An empty plan clears the choice.
void DynamicExpirationSelector::pickPlan(std::optional<MembershipPlan> plan)
{
    chosen_ = std::move(plan);
    initialArrivals_ = 0;
    if (reports_.onInitialArrivalsChanged) {
        reports_.onInitialArrivalsChanged(0);
    }
    rebuild();
    runAfterNextFrame(this, [this] { scope_.start([this] { return reportPlanExpiry(true); }); });
}

// Reports in a fixed order: plan, arrivals, key, then date. Clearing the plan sends an empty plan
// and an empty key, and no date follows.
QCoro::Task<> DynamicExpirationSelector::reportPlanExpiry(bool picked)
{
    Q_UNUSED(picked)
    const QPointer self(this); // a report may close the form around the selector
    // Works on a copy, so all reports of this run concern the same plan even if a listener changes
    // the choice.
    const std::optional<MembershipPlan> plan = chosen_;
    if (reports_.onPlanChanged) {
        reports_.onPlanChanged(plan);
    }
    if (!self) {
        co_return;
    }
    // A listener resets its count with the plan; arrivals typed before this report still stand.
    if (reports_.onInitialArrivalsChanged && initialArrivals_ != 0) {
        reports_.onInitialArrivalsChanged(initialArrivals_);
    }
    if (!self) {
        co_return;
    }
    if (reports_.onExpirationChanged) {
        reports_.onExpirationChanged(plan ? std::optional<QString>(kMembershipKeyPrefix + plan->id) : std::nullopt);
    }
    if (!self || !plan) {
        co_return;
    }
    QDateTime expiry;
    // Staff plans get their expiry from the current time alone; the chosen start and the owner's
    // planExpiry play no part.
    if (plan->type == MembershipType::employee) {
        expiry = staffPlanExpiry(clock().nowMs(), LocalZone::current());
    } else {
        QCoro::Task<QDateTime> calculating = expiryOf(*plan);
        expiry = co_await std::move(calculating);
    }
    if (reports_.onExpirationDateChanged) {
        reports_.onExpirationDateChanged(expiry);
    }
}

void DynamicExpirationSelector::pickStart(const QString& option)
{
    startOption_ = option;
    // Leaving the custom option forgets its date, so coming back to it begins with an empty date
    // field.
    if (option != kStartCustomDate) {
        customStart_.reset();
    }
    rebuild();
    scope_.start([this] { return reportStartChange(); });
}

void DynamicExpirationSelector::pickCustomStart(const QDateTime& start)
{
    customStart_ = start;
    rebuild();
    scope_.start([this] { return reportStartChange(); });
}

QCoro::Task<> DynamicExpirationSelector::reportStartChange()
{
    // A start date alone has no expiry, so nothing is reported until a plan is chosen.
    if (!chosen_) {
        co_return;
    }
    const MembershipPlan plan = *chosen_;
    QCoro::Task<QDateTime> calculating = expiryOf(plan);
    const QDateTime expiry = co_await std::move(calculating);
    if (reports_.onExpirationDateChanged) {
        reports_.onExpirationDateChanged(expiry);
    }
}

void DynamicExpirationSelector::enterInitialArrivals(std::optional<qint64> entered)
{
    // The stored count is the clamped one, and the report carries that rather than the typed
    // number. Without a plan it is always 0.
    initialArrivals_ = chosen_ ? clampedInitialArrivals(entered, *chosen_) : 0;
    if (reports_.onInitialArrivalsChanged) {
        reports_.onInitialArrivalsChanged(initialArrivals_);
    }
}

void DynamicExpirationSelector::reportKeyDateAfterFrame()
{
    runAfterNextFrame(this, [this] { scope_.start([this] { return reportKeyDate(); }); });
}

QCoro::Task<> DynamicExpirationSelector::reportKeyDate()
{
    // The key is read when the coroutine runs, not when it was scheduled, so inputs that change
    // before the next frame are respected.
    const std::optional<QString> key = inputs_.selectedExpiration;
    std::optional<QDateTime> date;
    // A key with the membership prefix stands for the chosen plan, whose date has to be
    // calculated; any other key, or none, is resolved as a preset or custom date.
    if (key && key->startsWith(kMembershipKeyPrefix)) {
        if (!chosen_) {
            co_return;
        }
        const MembershipPlan plan = *chosen_;
        QCoro::Task<QDateTime> calculating = expiryOf(plan);
        date = co_await std::move(calculating);
    } else {
        date = presetExpirationDate(key, inputs_.customExpirationDate, clock().nowMs(), LocalZone::current());
    }
    if (date && reports_.onExpirationDateChanged) {
        reports_.onExpirationDateChanged(*date);
    }
}

void DynamicExpirationSelector::rebuild()
{
    // The old body is hidden at once but deleted later, because a rebuild often starts in a
    // callback of one of its own fields, which must survive until that call returns.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    auto* body = new QWidget(this);
    body_ = body;
    layout_->addWidget(body);
    buildFields(body);
    emit contentChanged();
}

void DynamicExpirationSelector::buildFields(QWidget* body)
{
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // While loading, the method carries on even without plans, so that the dropdown can show its
    // loading state.
    if (!loading_ && plans_.empty()) {
        return; // an empty box
    }
    const AppLocalizations* texts = catalogue();

    QList<MerovinChoice<QString>> planChoices;
    for (const MembershipPlan& plan : plans_) {
        planChoices.append({plan.id, planOptionLabel(plan, *texts), std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions planField;
    planField.key = QStringLiteral("expiration-plan-field");
    planField.label = texts->selectMembershipPlan();
    planField.loading = loading_;
    const std::optional<MembershipPlan> chosen = chosen_;
    // The label comes from the chosen plan itself, so it can be given even when that plan is not
    // among the loaded choices.
    auto labelOfChosen = [chosen, texts](const QString&) {
        return chosen ? planOptionLabel(*chosen, *texts) : QString();
    };
    column->addWidget(new MerovinDropdownField<QString>(
        loading_ ? std::function<void(const std::optional<QString>&)>()
                 : [this](const std::optional<QString>& id) {
                       // An empty or unknown id leaves picked empty, which clears the choice.
                       std::optional<MembershipPlan> picked;
                       for (const MembershipPlan& plan : plans_) {
                           if (id && plan.id == *id) {
                               picked = plan;
                           }
                       }
                       pickPlan(picked);
                   },
        planChoices, chosen ? std::optional<QString>(chosen->id) : std::nullopt, planField, labelOfChosen));

    // Employee plans end the form here: no start, arrivals or end-date row is drawn for them.
    if (chosen && chosen->type == MembershipType::employee) {
        column->addSpacing(16);
        auto* notice = new MerovinNotice(MerovinNoticeTone::info, texts->employeePlanValidityInfo());
        notice->setObjectName(QStringLiteral("expiration-employee-info"));
        column->addWidget(notice);
        return;
    }

    QList<MerovinChoice<QString>> starts{{kStartToday, texts->today(), std::nullopt, std::nullopt}};
    // Starting after the current expiry is offered only when there is one to start after.
    if (inputs_.currentExpiryDate) {
        starts.append({kStartAfterExpiry, texts->afterCurrentExpiry(), std::nullopt, std::nullopt});
    }
    starts.append({kStartCustomDate, texts->customDate(), std::nullopt, std::nullopt});
    MerovinDropdownOptions startField;
    startField.key = QStringLiteral("expiration-start-date");
    startField.label = texts->startDate();
    column->addSpacing(16);
    column->addWidget(new MerovinDropdownField<QString>(
        [this](const std::optional<QString>& option) {
            if (option) {
                pickStart(*option);
            }
        },
        starts, startOption_, startField));

    const LocalZone& zone = LocalZone::current();
    if (startOption_ == kStartCustomDate) {
        // The range covers whole years around today's local date: in 2030 it runs from 1 January
        // 2025 to 31 December 2035.
        const int year = zone.calendarDay(clock().nowMs()).year();
        MerovinDateFieldData dateField;
        dateField.label = texts->selectStartDate();
        if (customStart_) {
            dateField.date = customStart_->date();
        }
        dateField.firstDate = QDate(year - 5, 1, 1);
        dateField.lastDate = QDate(year + 5, 12, 31);
        dateField.onChanged = [this](const QDate& date) { pickCustomStart(LocalZone::current().startOfDay(date)); };
        auto* field = new MerovinDateField(dateField);
        field->setObjectName(QStringLiteral("expiration-custom-start"));
        column->addSpacing(12);
        column->addWidget(field);
    }
    const QDateTime start = effectiveStart();
    // The notice is left out for today, and for a custom start until a date has been picked.
    if (startOption_ == kStartAfterExpiry || (startOption_ == kStartCustomDate && customStart_)) {
        auto* notice = new MerovinNotice(MerovinNoticeTone::info, texts->startsOn() + QStringLiteral(": ") +
                                                                      DateFormatter::formatDateOnly(start));
        notice->setObjectName(QStringLiteral("expiration-starts-on"));
        column->addSpacing(8);
        column->addWidget(notice);
    }
    if (chosen && chosen->type == MembershipType::timeWithQuantity) {
        // A missing or negative quantity becomes 0, so the maximum never falls below the minimum:
        // -3 gives 0, 12 stays 12.
        const int maximum = static_cast<int>(std::max<qint64>(0, chosen->quantity.value_or(0)));
        MerovinNumberFieldOptions arrivals;
        arrivals.label = texts->initialArrivals();
        arrivals.helper = texts->initialArrivalsHint(maximum);
        arrivals.value = initialArrivals_;
        arrivals.min = 0;
        arrivals.max = maximum;
        arrivals.width = 200;
        arrivals.onChanged = [this](std::optional<int> value) {
            enterInitialArrivals(value ? std::optional<qint64>(*value) : std::nullopt);
            // enterInitialArrivals() has just stored the clamped count, so a difference means the
            // typed number was out of range. If 15 is typed and 10 is stored, the field is made to
            // commit.
            if (value && *value != initialArrivals_ && arrivalsField_) {
                arrivalsField_->commit(); // the field shows the clamped count at once
            }
        };
        auto* field = new MerovinNumberField(arrivals);
        arrivalsField_ = field;
        field->setObjectName(QStringLiteral("expiration-initial-arrivals"));
        column->addSpacing(16);
        column->addWidget(field, 0, Qt::AlignLeft);
    }
    // Without a plan the row asks for one.
    const QString end =
        chosen ? DateFormatter::formatDateOnly(chosen->calculateExpirationDate(start)) : texts->selectPlanFirst();
    column->addSpacing(16);
    column->addWidget(endDateRow(texts->membershipEndDate(), end));
}

} // namespace merovin
