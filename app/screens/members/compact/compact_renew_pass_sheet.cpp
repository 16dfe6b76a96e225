/*
 * Renews one pass from a sheet: it loads the plans of the pass's template, previews the end date
 * for the chosen plan and start, and writes the renewal. The choose methods store the choice and
 * call refreshNow, which redraws the rows from plans_, plan_, option_ and customStart_; showBusy
 * then sets what the two buttons do. The frame must exist before showBusy runs, so a refresh comes
 * first. Confirming goes through renew to renewTask, which copies the choices and hands the write
 * to the application's task scope. On success the caller's callback runs before the sheet closes;
 * on failure the sheet stays open and can be confirmed again.
 */
#include "app/screens/members/compact/compact_renew_pass_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/models/member_record.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/screens/members/compact/compact_sheet_frame.h"
#include "app/screens/members/dialogs/sheet_body_fit.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "app/widgets/renew_pass/renew_pass_rules.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

constexpr const CompactMemberMetrics& kMetrics = kCompactMemberMetrics;

// The plan dropdown's choices and the chosen plan.
struct PlanField {
    // Runs parallel to labels: index i in both lists belongs to the same plan.
    QStringList ids;
    QStringList labels;
    std::optional<QString> chosen;
    // Equality covers the selection as well as the choices, so picking another plan also counts as
    // a change of the row.
    bool operator==(const PlanField&) const = default;
};

// One look for the no-plans, employee and quantity notices; the object name tells them apart.
MerovinText* notice(const QString& text, const QString& name)
{
    auto* line = new MerovinText(text, merovinFont(MerovinFontRole::label), palette::color(palette::kLight), 3);
    line->setObjectName(name);
    return line;
}

} // namespace

// Starts with no plan chosen, the start set to today and loadingPlans_ true, so the first drawing
// shows the spinner. The plans are requested last, once the frame and its buttons are there to be
// updated.
CompactRenewPassSheet::CompactRenewPassSheet(firestore::Map pass, TemplateRecord passTemplate,
                                             MemberDetailsServices services, std::function<void()> onRenewed,
                                             QWidget* page, QWidget* parent)
    : SheetBase(parent), pass_(std::move(pass)), template_(std::move(passTemplate)), services_(std::move(services)),
      onRenewed_(std::move(onRenewed)), page_(page), option_(kStartToday)
{
    setObjectName(QStringLiteral("compact-renew-sheet"));
    // An unreadable expiry (a staff pass's "-") starts "after the current expiry" now.
    currentExpiry_ = currentPassExpiry(pass_, LocalZone::current());
    // showBusy dereferences the frame's buttons, which are null until refresh has built the frame,
    // so this order matters.
    refreshNow();
    showBusy();
    scope_.start([this] { return loadPlans(); });
}

CompactRenewPassSheet::~CompactRenewPassSheet() = default;

// Prefers the clock handed in with the services and falls back to the process-wide one. The start,
// the last selectable date and the stored expiry all take their time from here, so they agree
// under a substituted clock.
qint64 CompactRenewPassSheet::nowMs() const
{
    return services_.members.clock ? services_.members.clock->nowMs() : Clock::instance().nowMs();
}

// Turns the start option into a moment. A picked date is only a calendar day, so it becomes the
// start of that day in the local zone: 10 March gives 10 March 00:00 where no clock change falls
// on midnight. It is passed along whatever option_ says, and is empty until a date has been
// picked.
QDateTime CompactRenewPassSheet::effectiveStart() const
{
    const LocalZone& zone = LocalZone::current();
    const std::optional<QDateTime> custom =
        customStart_ ? std::optional<QDateTime>(zone.startOfDay(*customStart_)) : std::nullopt;
    return effectiveMembershipStart(option_, custom, currentExpiry_, nowMs(), zone);
}

// Recomputed on each call from the current choices, so no stored end date can go stale. It is
// empty while no plan is chosen.
std::optional<QDateTime> CompactRenewPassSheet::endDate() const
{
    if (!plan_) {
        return std::nullopt;
    }
    return plan_->calculateExpirationDate(effectiveStart());
}

// Fetches the plans of the template. Success and failure both reach the lines after the catch, so
// the spinner is replaced either way; after a failure plans_ is still empty and the no-plans
// notice appears along with the error toast.
QCoro::Task<> CompactRenewPassSheet::loadPlans()
{
    try {
        const std::optional<QString> templateId = recordString(template_, "id");
        if (!templateId) {
            // Thrown rather than returned so that a template without an id takes the same toast
            // path as a failed request.
            throw Error({"memberships", "no-template"},
                        UserText{ScreenTexts(page_)->templateDataMissing().toStdString()});
        }
        QCoro::Task<std::vector<MembershipPlan>> loading =
            MemberData::required(services_.members.data).plans(*templateId);
        plans_ = co_await std::move(loading);
    } catch (const std::exception&) {
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        // page_ is a guarded pointer and may have become null during the wait; the sheet itself
        // then carries the toast.
        showMerovinToast(page_ ? page_.data() : this, friendlyErrorMessage(std::current_exception()), toast);
    }
    loadingPlans_ = false;
    refreshNow();
    showBusy();
}

// Collects the rows that suit the current state in `shown`, top to bottom, then puts them in one
// column inside the frame. The kind of plan decides which rows appear: none, employee, quantity
// based, or one with a start date.
void CompactRenewPassSheet::refresh()
{
    const ScreenTexts texts(page_);
    QWidget* frame = row(QStringLiteral("frame"), true, [&] {
        frame_ = buildCompactSheetFrame(
            this, page_, texts->renewPass(), kMetrics.renewSheetHeight, texts->renewPass(), [this] { renew(); },
            QStringLiteral("compact-renew"));
        return frame_.widget;
    });
    QList<QWidget*> shown;
    if (loadingPlans_) {
        shown.append(row(QStringLiteral("loading"), true, [] {
            auto* line = new QWidget();
            auto* column = new QVBoxLayout(line);
            column->setContentsMargins(QMargins());
            column->addWidget(new MerovinSpinner(kMetrics.sectionLoader, palette::color(palette::kAccent)), 0,
                              Qt::AlignHCenter);
            return line;
        }));
    } else if (plans_.empty()) {
        const QString text = texts->noMembershipPlansAvailable();
        shown.append(row(QStringLiteral("no-plans"), text,
                         [&] { return notice(text, QStringLiteral("compact-renew-no-plans")); }));
    } else {
        PlanField field;
        for (const MembershipPlan& plan : plans_) {
            field.ids.append(plan.id);
            field.labels.append(compactPlanLabel(*texts.operator->(), plan));
        }
        // Without a chosen plan the field stays empty and the dropdown shows its hint.
        if (plan_) {
            field.chosen = plan_->id;
        }
        shown.append(row(
            QStringLiteral("plan"), field,
            [&] {
                QList<MerovinChoice<QString>> choices;
                for (qsizetype i = 0; i < field.ids.size(); ++i) {
                    choices.append({field.ids[i], field.labels[i], std::nullopt, std::nullopt});
                }
                MerovinDropdownOptions named;
                named.key = QStringLiteral("compact-renew-plan");
                named.hint = texts->selectAMembershipPlan();
                return new MerovinDropdownField<QString>(
                    [this](const std::optional<QString>& id) {
                        // A cleared selection becomes an empty id, which choosePlan treats like
                        // any id it can't find.
                        const QString chosen = id.value_or(QString());
                        // Choosing a plan redraws the rows and may replace this very dropdown, so
                        // the work waits for the next turn of the event loop, after the callback
                        // has returned. With the sheet as context, the timer does nothing once the
                        // sheet is destroyed.
                        QTimer::singleShot(0, this, [this, chosen] { choosePlan(chosen); });
                    },
                    choices, field.chosen, named);
            },
            [&](QWidget* widget, const PlanField& before) {
                // Only the selection can be changed in place. If the ids or labels differ, the
                // updater answers false, because setValue would leave the old choices in the list.
                if (before.ids != field.ids || before.labels != field.labels) {
                    return false;
                }
                static_cast<MerovinDropdownField<QString>*>(widget)->setValue(field.chosen);
                return true;
            }));
    }
    // Employee and quantity plans get an explanation instead of the start date controls; other
    // plans get the controls.
    if (plan_ && plan_->type == MembershipType::employee) {
        const QString text = texts->employeePassesIndefiniteValidity();
        shown.append(row(QStringLiteral("employee"), text,
                         [&] { return notice(text, QStringLiteral("compact-renew-employee")); }));
    } else if (plan_ && plan_->type == MembershipType::timeWithQuantity) {
        // A missing quantity or one below 1 is shown as 999: 10 stays 10, while 0 or an empty
        // value gives 999.
        const qint64 quantity = plan_->quantity && *plan_->quantity >= 1 ? *plan_->quantity : 999;
        const QString text =
            texts->quantityBasedMembership() + QLatin1Char('\n') + texts->renewalsResetAfterArrivals(quantity);
        shown.append(row(QStringLiteral("quantity"), text,
                         [&] { return notice(text, QStringLiteral("compact-renew-quantity")); }));
    } else if (plan_) {
        const QString label = texts->startDateLabel();
        shown.append(row(QStringLiteral("start-label"), label, [&] {
            return new MerovinText(label, merovinFont(MerovinFontRole::labelStrong),
                                   palette::color(palette::kSecondary));
        }));
        // The row's value is just the "today" text, which stays the same when another start is
        // picked, so the selection has to be set separately after the row is obtained.
        shown.append(row(QStringLiteral("start"), texts->today(), [&] {
            const QList<MerovinChoice<QString>> starts{
                {kStartToday, texts->today(), std::nullopt, std::nullopt},
                {kStartAfterExpiry, texts->afterCurrentExpiry(), std::nullopt, std::nullopt},
                {kStartCustomDate, texts->customDate(), std::nullopt, std::nullopt}};
            MerovinDropdownOptions named;
            named.key = QStringLiteral("compact-renew-start");
            return new MerovinDropdownField<QString>(
                [this](const std::optional<QString>& option) {
                    const QString chosen = option.value_or(kStartToday);
                    QTimer::singleShot(0, this, [this, chosen] { chooseStart(chosen); });
                },
                starts, option_, named);
        }));
        // Brings a reused dropdown in line with option_; the builder's option_ argument only
        // counts when the field is first made.
        static_cast<MerovinDropdownField<QString>*>(shown.last())->setValue(option_);
        if (option_ == kStartCustomDate) {
            auto* field = static_cast<MerovinDateField*>(row(QStringLiteral("custom-start"), true, [&] {
                MerovinDateFieldData date;
                date.date = customStart_;
                date.placeholder = texts->selectStartDate();
                date.firstDate = QDate(2000, 1, 1);
                // 1825 is 5 times 365, so leap days shorten the span slightly: from 1 January 2024
                // the last selectable day is 30 December 2028.
                date.lastDate = QDateTime::fromMSecsSinceEpoch(nowMs()).date().addDays(1825);
                date.onChanged = [this](const QDate& picked) {
                    QTimer::singleShot(0, this, [this, picked] { chooseCustomStart(picked); });
                };
                auto* built = new MerovinDateField(date);
                built->setObjectName(QStringLiteral("compact-renew-custom-start"));
                return built;
            }));
            // This row's value is constant, so a newly picked date reaches an existing field only
            // through this call.
            field->setDate(customStart_);
            shown.append(field);
        }
    }
    // endDate is empty without a plan, which makes the plan_ access after it valid. Employee plans
    // show no end date, whatever was calculated.
    if (const std::optional<QDateTime> end = endDate(); end && plan_->type != MembershipType::employee) {
        const QString text = merovinFormatDate(end->date());
        shown.append(row(
            QStringLiteral("end-date"), text,
            [&] {
                auto* box = new QWidget();
                auto* lines = new QVBoxLayout(box);
                lines->setContentsMargins(QMargins());
                lines->addWidget(new MerovinText(texts->membershipEndDate(), merovinFont(MerovinFontRole::caption),
                                                 palette::color(palette::kSecondary)));
                auto* date =
                    new MerovinText(text, merovinFont(MerovinFontRole::subtitleBold), palette::color(palette::kAccent));
                date->setObjectName(QStringLiteral("compact-renew-end-date"));
                lines->addWidget(date);
                return box;
            },
            [&](QWidget* box, const QString&) {
                // Finds the date by the object name given in the builder above; the two names must
                // stay the same or the lookup returns null.
                box->findChild<MerovinText*>(QStringLiteral("compact-renew-end-date"))->setText(text);
                return true;
            }));
    }
    QWidget* content = box(QStringLiteral("content"), Qt::Vertical, shown, {}, kMetrics.padding);
    // The column is inserted only if the body doesn't hold it yet, and at index 0 so that it stays
    // above the closing stretch.
    if (frame_.body->indexOf(content) < 0) {
        frame_.body->insertWidget(0, content);
    }
    showRows({frame});
    fitSheetBody(this);
}

// Confirm has a handler only when a plan is chosen and no renewal is running. Cancel loses its
// handler during a renewal. Call this after each change to plan_ or renewing_.
void CompactRenewPassSheet::showBusy()
{
    frame_.confirm->setBusy(renewing_);
    frame_.confirm->setOnPressed(!plan_ || renewing_ ? std::function<void()>() : [this] { renew(); });
    frame_.cancel->setOnPressed(renewing_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void CompactRenewPassSheet::choosePlan(const QString& planId)
{
    // Clearing first means an unknown id leaves no plan chosen. plan_ holds a copy, not a pointer
    // into plans_.
    plan_.reset();
    for (const MembershipPlan& plan : plans_) {
        if (plan.id == planId) {
            plan_ = plan;
        }
    }
    refreshNow();
    showBusy();
}

void CompactRenewPassSheet::chooseStart(const QString& option)
{
    // Confirm doesn't depend on the start, so a redraw is enough here and showBusy isn't needed.
    option_ = option.isEmpty() ? kStartToday : option;
    refreshNow();
}

void CompactRenewPassSheet::chooseCustomStart(const QDate& date)
{
    customStart_ = date;
    refreshNow();
}

// Does nothing without a plan or while a renewal runs. The flag is set before the task starts, so
// a second press can't begin another write.
void CompactRenewPassSheet::renew()
{
    if (plan_ && !renewing_) {
        renewing_ = true;
        showBusy();
        scope_.start([this] { return renewTask(); });
    }
}

QCoro::Task<> CompactRenewPassSheet::renewTask()
{
    // Taken before the first wait and held by shared pointer, so the messages below need neither
    // the page nor the sheet.
    const std::shared_ptr<AppLocalizations> catalogue = lookupAppLocalizations(AppL10n::locale());
    try {
        const std::optional<QString> passId = recordString(pass_, "id");
        if (!passId || passId->isEmpty()) {
            throw Error({"passes", "no-id"}, UserText{catalogue->passIdMissing().toStdString()});
        }
        // The plan, start and time are fixed at this point; choices changed during the wait don't
        // alter what is written.
        const MembershipPlan plan = *plan_;
        const QDateTime start = effectiveStart();
        const qint64 now = nowMs();
        // A renewal under way finishes when the sheet goes first.
        const std::shared_ptr<const MemberData> data = services_.members.data;
        // Captures values only and never the sheet, since it can still be running after the sheet
        // is destroyed.
        auto write = [plan, start, now, data, id = *passId, pass = pass_]() -> QCoro::Task<bool> {
            const MemberData& members = MemberData::required(data);
            QCoro::Task<QDateTime> computing = members.expiryWithPreferences(plan, start);
            const QDateTime expiry = co_await std::move(computing);
            const firestore::Map fields = renewedCustomFields(pass, compactRenewalCustomFields(plan, expiry));
            // The custom fields are built from the computed expiry, while the date sent with the
            // renewal is the one renewalExpiry derives from it, using the time fixed at
            // confirmation.
            const QDateTime stored = renewalExpiry(plan, expiry, now, LocalZone::current());
            QCoro::Task<bool> sending = members.renewPass(fields, plan.id, id, stored);
            const bool done = co_await std::move(sending);
            co_return done;
        };
        QCoro::Task<bool> writing = TaskScope::application().run(std::move(write));
        const bool renewed = co_await std::move(writing);
        if (!renewed) {
            throw Error({"passes", "renew-failed"}, UserText{catalogue->renewPassFailed().toStdString()});
        }
        // Copied to locals because closing may end the sheet's life; after closeMerovinSheet no
        // member is used.
        const std::function<void()> onRenewed = onRenewed_;
        const QPointer<QWidget> page = page_;
        if (onRenewed) {
            onRenewed();
        }
        closeMerovinSheet(this);
        if (page) {
            MerovinToastOptions toast;
            toast.tone = MerovinToastTone::success;
            showMerovinToast(page, catalogue->passRenewed(), toast);
        }
    } catch (const std::exception&) {
        // Only failure clears the flag. After success the sheet is closing, so its buttons stay
        // inactive.
        renewing_ = false;
        showBusy();
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(page_ ? page_.data() : this,
                         catalogue->errorRenewingPass(friendlyErrorMessage(std::current_exception())), toast);
    }
}

void openCompactRenewPassSheet(QWidget* page, firestore::Map pass, TemplateRecord passTemplate,
                               MemberDetailsServices services, std::function<void()> onRenewed)
{
    // The factory keeps the page as a guarded pointer, so a page destroyed before the sheet is
    // built arrives as null instead of dangling. The closing result is ignored, as success is
    // reported through onRenewed.
    QPointer<QWidget> over(page);
    openMerovinSheet(
        page,
        [over, pass, passTemplate, services, onRenewed]() -> QWidget* {
            return new MerovinSheetChrome(new CompactRenewPassSheet(pass, passTemplate, services, onRenewed, over));
        },
        MerovinSheetOptions{}, [](std::any) {});
}

} // namespace merovin
