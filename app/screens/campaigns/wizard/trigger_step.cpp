/*
 * Edits when a campaign is sent: at one time, on a repeating schedule, or on an event or anchor of
 * the card holder. A refresh goes from the general to the particular: first the type cards, then
 * the schedule kind, then the rows of the draft's trigger kind, which one of three builders
 * supplies. Each row has a key and a value made from what it shows, and is built again when that
 * value changes. Handlers write nothing to the widgets; they pass a changed copy of the draft to
 * change(). Times are shown and combined in the local zone, with the current moment taken from the
 * shared clock.
 */
#include "app/screens/campaigns/wizard/trigger_step.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/trigger_texts.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/screens/campaigns/wizard/trigger_rules.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace merovin {

namespace {

// 730 days: how far ahead a one-time start can be picked.
constexpr qint64 kStartRangeSeconds = 63'072'000;
// 365 days, counted from the start of the campaign or, while it has none, from now.
constexpr qint64 kEndRangeSeconds = 31'536'000;
// 3650 days. Leap days are not added, so the last date falls a little short of ten calendar years.
constexpr qint64 kUntilRangeSeconds = 315'360'000;
constexpr int kMaxDaysBefore = 60;
// Used both as the field's maximum and in the handler's own check, so the two cannot drift apart.
constexpr int kMaxThreshold = 1'000'000;

QDateTime nowLocal()
{
    return LocalZone::current().toLocal(Clock::instance().nowMs());
}

// The day is worked out in the local zone, so shortly after local midnight it is already the new
// date even where UTC still has the old one.
QDate todayLocal()
{
    return LocalZone::current().calendarDay(Clock::instance().nowMs());
}

QDateTime atLocal(const QDate& date, const QTime& time)
{
    return LocalZone::current().at(date, time);
}

// Cuts a moment to its minute: 14:20:35 becomes 14:20:00. The end fields use it for a start not
// yet set; with seconds left in, their row value would differ at nearly every refresh and the
// pickers would be rebuilt each time.
QDateTime dropSeconds(const QDateTime& moment)
{
    return atLocal(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

// Puts two widgets side by side at equal width, aligned at the top so that a shorter one is not
// stretched to the height of the other. The layout makes both children of the returned widget,
// which itself has no parent yet.
QWidget* pairOf(QWidget* first, QWidget* second)
{
    auto* pair = new QWidget();
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(QMargins());
    row->setSpacing(kCampaignMetrics.pairGap);
    row->addWidget(first, 1, Qt::AlignTop);
    row->addWidget(second, 1, Qt::AlignTop);
    return pair;
}

// Hands the same widget back, so that a name can be given in the middle of a nested expression.
QWidget* named(QWidget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Both extra facts must be in place before the refresh: offersExpiryAnchor_ decides whether a card
// exists, and stampCount_ is passed on when an event card is chosen.
DesktopTriggerStep::DesktopTriggerStep(CampaignDraft draft, CampaignDraftChanged onChanged,
                                       std::optional<int> stampCount, bool offersExpiryAnchor, QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent), stampCount_(stampCount),
      offersExpiryAnchor_(offersExpiryAnchor)
{
    setObjectName(QStringLiteral("campaign-trigger-step"));
    refreshNow();
}

void DesktopTriggerStep::setDraft(const CampaignDraft& draft)
{
    draft_ = draft;
    refreshNow();
}

// Puts the column together from the top down, each choice opening the rows below it. With no type
// chosen only the header and the type cards appear.
void DesktopTriggerStep::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    QList<QWidget*> rows{row(QStringLiteral("header"), texts::campaignTriggerTitle(*t),
                             [&] { return campaignStepHeader(texts::campaignTriggerTitle(*t)); })};

    // Both can be false, and then neither card is marked. That is why they are two separate tests
    // and why the row's value holds both.
    const bool scheduled = draft_.campaignType == QLatin1String("scheduled");
    const bool triggered = draft_.campaignType == QLatin1String("triggered");
    rows.append(row(QStringLiteral("type"), QList<bool>{scheduled, triggered}, [&] {
        return pairOf(named(campaignChoiceCard(
                                MerovinIcon::outlined(QStringLiteral("schedule")), texts::campaignTypeScheduled(*t), {},
                                scheduled, [this] { change(selectCampaignType(draft_, QStringLiteral("scheduled"))); }),
                            QStringLiteral("campaign-type-scheduled")),
                      named(campaignChoiceCard(
                                MerovinIcon::rounded(QStringLiteral("bolt")), texts::campaignTypeTriggered(*t), {},
                                triggered, [this] { change(selectCampaignType(draft_, QStringLiteral("triggered"))); }),
                            QStringLiteral("campaign-type-triggered")));
    }));
    if (scheduled) {
        // An unset kind reads as an empty string, which marks neither card.
        const QString kind = draft_.scheduleKind.value_or(QString());
        rows.append(row(QStringLiteral("kind"), kind, [&] {
            return pairOf(
                named(campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("event")), texts::triggerOneTime(*t), {},
                                         kind == QLatin1String("once"),
                                         [this] { change(selectScheduleKind(draft_, QStringLiteral("once"))); }),
                      QStringLiteral("campaign-kind-once")),
                named(campaignChoiceCard(MerovinIcon::rounded(QStringLiteral("repeat")), texts::triggerRecurring(*t),
                                         {}, kind == QLatin1String("recurring"),
                                         [this] { change(selectScheduleKind(draft_, QStringLiteral("recurring"))); }),
                      QStringLiteral("campaign-kind-recurring")));
        }));
    }
    // triggerKind is a plain enum and holds some value even before the user has chosen anything.
    // These two checks keep rows from appearing for a choice not yet made.
    if (draft_.hasCampaignType() && draft_.hasScheduleKind()) {
        switch (draft_.triggerKind) {
        case CampaignTriggerKind::oneTime:
            rows.append(oneTimeRows());
            break;
        case CampaignTriggerKind::fixedSchedule:
            rows.append(recurringRows());
            break;
        // These three share one builder, which tells them apart itself, because their cards stand
        // together in a single grid.
        case CampaignTriggerKind::birthday:
        case CampaignTriggerKind::beforeExpiry:
        case CampaignTriggerKind::event:
            rows.append(triggeredRows());
            break;
        }
        // An event campaign has no time of day to set, so a note on the time zone would have
        // nothing to refer to.
        if (draft_.triggerKind != CampaignTriggerKind::event) {
            const QString note = texts::campaignTimezoneNote(*t, deviceTimezoneName());
            rows.append(row(QStringLiteral("timezone"), note,
                            [&] { return named(campaignHint(note), QStringLiteral("campaign-timezone")); }));
        }
    }
    showColumn(rows, m.stepGap);
}

// Returns two boxes, the start and the end of display. The moment and the day are taken once at
// the top, so that limits and warnings within one refresh rest on the same values.
QList<QWidget*> DesktopTriggerStep::oneTimeRows()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const QDateTime now = nowLocal();
    const QDate today = todayLocal();
    // Turns an optional moment into text for a row value; none becomes an empty string, which no
    // real moment gives.
    const auto stamp = [](const std::optional<QDateTime>& moment) {
        return moment ? moment->toString(Qt::ISODateWithMs) : QString();
    };
    // The moment and its "hh:mm" text are written in one change, so the draft never holds a start
    // with the time of an earlier one. It captures `this` alone, which lets the handlers keep a
    // copy after refresh has returned.
    auto write = [this](const QDateTime& start) {
        change(draft_.copyWith(
            {.sendAt = start, .sendTimeLocal = campaignHhmm(start.time().hour(), start.time().minute())}));
    };
    QList<QWidget*> start{row(QStringLiteral("start-label"), texts::triggerStartTimeLabel(*t),
                              [&] { return campaignSectionLabel(texts::triggerStartTimeLabel(*t)); })};
    // Today is part of the value because it is the first date the picker allows. A refresh after
    // midnight thus rebuilds the fields with the new limit.
    start.append(
        row(QStringLiteral("start-fields"), QStringList{stamp(draft_.sendAt), today.toString(Qt::ISODate)}, [&] {
            MerovinDateFieldData date;
            date.date = draft_.sendAt ? std::optional<QDate>(draft_.sendAt->date()) : std::nullopt;
            date.firstDate = today;
            date.lastDate = now.addSecs(kStartRangeSeconds).date();
            // Picking a day keeps the time already set. Without a start it borrows the hour of the
            // seed: at 14:20, picking 3 May gives 3 May 15:00. The clock is read anew here, since
            // the pick may come long after the field was built.
            date.onChanged = [this, write](const QDate& day) {
                const QTime time = draft_.sendAt ? draft_.sendAt->time() : campaignStartSeed(nowLocal()).time();
                write(atLocal(day, QTime(time.hour(), time.minute())));
            };
            MerovinTimeFieldData time;
            time.time = draft_.sendAt ? std::optional<QTime>(draft_.sendAt->time()) : std::nullopt;
            time.use24HourFormat = true;
            // Picking a time keeps the day already set. Without one, the nearest such time still
            // ahead is taken: at 14:20, picking 18:00 means today and picking 09:00 means
            // tomorrow.
            time.onChanged = [this, write](const QTime& picked) {
                const QTime at(picked.hour(), picked.minute());
                write(draft_.sendAt ? atLocal(draft_.sendAt->date(), at) : campaignStartAtTime(nowLocal(), at));
            };
            return pairOf(named(new MerovinDateField(date), QStringLiteral("campaign-start-date")),
                          named(new MerovinTimeField(time), QStringLiteral("campaign-start-time")));
        }));
    // A start is missing, past or ahead; the first two get a line of their own. A start equal to
    // the current moment counts as past.
    if (!draft_.sendAt) {
        start.append(row(QStringLiteral("start-none"), texts::triggerNotScheduledYet(*t), [&] {
            return named(campaignHint(texts::triggerNotScheduledYet(*t)), QStringLiteral("campaign-start-none"));
        }));
    } else if (*draft_.sendAt <= now) {
        start.append(row(QStringLiteral("start-past"), texts::triggerStartInPast(*t), [&] {
            return named(campaignWarningLine(texts::triggerStartInPast(*t)), QStringLiteral("campaign-start-past"));
        }));
    }

    const QString indefiniteTitle = texts::triggerEndIndefinite(*t);
    const bool indefiniteValue = draft_.displayIndefinite;
    QList<QWidget*> end{
        row(QStringLiteral("end-label"), texts::triggerEndTimeLabel(*t),
            [&] { return campaignSectionLabel(texts::triggerEndTimeLabel(*t)); }),
        row(
            QStringLiteral("end-indefinite"), QStringList{indefiniteTitle, QString::number(indefiniteValue)},
            [&] {
                MerovinSwitchTileData indefinite;
                indefinite.icon = MerovinIcon::rounded(QStringLiteral("all_inclusive"));
                indefinite.title = indefiniteTitle;
                indefinite.value = indefiniteValue;
                // Only the flag changes. The hours of the window stay in the draft, so switching
                // back brings the earlier end back.
                indefinite.onChanged = [this](bool value) { change(draft_.copyWith({.displayIndefinite = value})); };
                return named(makeMerovinSwitchTile(indefinite), QStringLiteral("campaign-end-indefinite"));
            },
            [&](QWidget* tile, const QStringList& before) {
                // Just the switch value can be changed in place. When the title differs, as after
                // a change of language, this returns false and the tile is built again.
                return before.value(0) == indefiniteTitle && setMerovinSwitchTileValue(tile, indefiniteValue);
            })};
    if (!draft_.displayIndefinite) {
        // The draft stores the length of the window, not its end, so the end is worked out from
        // the start: 1 May 10:00 and 48 hours give 3 May 10:00. Moving the start therefore moves
        // the end with it. Until a start is set, the current minute stands in for it.
        const QDateTime reference = draft_.sendAt.value_or(dropSeconds(now));
        // The product is made in 64 bits, since 600000 hours already give more seconds than a
        // 32-bit int holds.
        const QDateTime endAt = reference.addSecs(static_cast<qint64>(draft_.displayWindowHours) * 3600);
        // The start is listed beside the reference because its absence matters too: the date
        // limits below depend on whether one is set, even where the reference is the same moment.
        const QStringList view{stamp(draft_.sendAt), stamp(reference), stamp(endAt), today.toString(Qt::ISODate)};
        end.append(row(QStringLiteral("end-fields"), view, [&] {
            // Turns a picked end back into hours from the same reference the shown end was worked
            // out from. The reference is captured by value, as the local is gone when the handler
            // runs.
            auto writeEnd = [this, reference](const QDateTime& moment) {
                change(draft_.copyWith(
                    {.displayWindowHours = visibleUntilHours(reference, moment), .displayIndefinite = false}));
            };
            MerovinDateFieldData endDate;
            endDate.date = endAt.date();
            // The end cannot be picked on a day before the start or, without a start, before
            // today.
            endDate.firstDate = draft_.sendAt ? draft_.sendAt->date() : today;
            endDate.lastDate = (draft_.sendAt ? *draft_.sendAt : now).addSecs(kEndRangeSeconds).date();
            // Each of the two pickers changes its own half and takes the other from the end on
            // display: picking 5 May with 10:00 shown gives 5 May 10:00.
            endDate.onChanged = [writeEnd, endAt](const QDate& day) { writeEnd(atLocal(day, endAt.time())); };
            MerovinTimeFieldData endTime;
            endTime.time = endAt.time();
            endTime.use24HourFormat = true;
            endTime.onChanged = [writeEnd, endAt](const QTime& picked) {
                writeEnd(atLocal(endAt.date(), QTime(picked.hour(), picked.minute())));
            };
            return pairOf(named(new MerovinDateField(endDate), QStringLiteral("campaign-end-date")),
                          named(new MerovinTimeField(endTime), QStringLiteral("campaign-end-time")));
        }));
    }
    // The field gap applies inside each box; the wider layout of the step is set by showColumn()
    // in refresh.
    return {box(QStringLiteral("start"), Qt::Vertical, start, {}, m.fieldGap),
            box(QStringLiteral("end"), Qt::Vertical, end, {}, m.fieldGap)};
}

// Returns one box: the frequency, the row that belongs to it, then the hour and the end date.
// "daily" has no row of its own.
QList<QWidget*> DesktopTriggerStep::recurringRows()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const QDateTime now = nowLocal();
    QList<QWidget*> children{row(QStringLiteral("freq"), draft_.freq, [&] {
        const QList<MerovinChoice<QString>> frequencies{
            {QStringLiteral("daily"), texts::triggerFreqDaily(*t), std::nullopt, std::nullopt},
            {QStringLiteral("weekly"), texts::triggerFreqWeekly(*t), std::nullopt, std::nullopt},
            {QStringLiteral("monthly"), texts::triggerFreqMonthly(*t), std::nullopt, std::nullopt}};
        return new MerovinChoiceChips<QString>(
            frequencies, QSet<QString>{draft_.freq},
            [this](const QString& freq) { change(draft_.copyWith({.freq = freq})); },
            [](const QString& freq) { return QStringLiteral("campaign-freq-") + freq; });
    })};
    if (draft_.freq == QLatin1String("weekly")) {
        // The list serves twice: as the row's value, which rebuilds the chips after a toggle, and
        // as the source of the selected set.
        QList<int> selected;
        for (const int day : draft_.byWeekday) {
            selected.append(day);
        }
        children.append(row(QStringLiteral("weekdays"), selected, [&] {
            // The order is that of display, with Monday first, while the numbers are those stored
            // in the draft, where Sunday is 0. Reordering the chips must leave the numbers alone.
            const QList<MerovinChoice<int>> days{{1, texts::triggerWeekdayInitialMon(*t), std::nullopt, std::nullopt},
                                                 {2, texts::triggerWeekdayInitialTue(*t), std::nullopt, std::nullopt},
                                                 {3, texts::triggerWeekdayInitialWed(*t), std::nullopt, std::nullopt},
                                                 {4, texts::triggerWeekdayInitialThu(*t), std::nullopt, std::nullopt},
                                                 {5, texts::triggerWeekdayInitialFri(*t), std::nullopt, std::nullopt},
                                                 {6, texts::triggerWeekdayInitialSat(*t), std::nullopt, std::nullopt},
                                                 {0, texts::triggerWeekdayInitialSun(*t), std::nullopt, std::nullopt}};
            return new MerovinChoiceChips<int>(
                days, QSet<int>(selected.begin(), selected.end()),
                [this](const int& day) { change(toggleCampaignWeekday(draft_, day)); },
                [](const int& day) { return QStringLiteral("campaign-weekday-%1").arg(day); });
        }));
    }
    if (draft_.freq == QLatin1String("monthly")) {
        // The typed day stays in its field; the row is built once.
        children.append(row(QStringLiteral("month-day"), true, [&] {
            MerovinNumberFieldOptions day;
            day.label = texts::triggerMonthDayLabel(*t);
            day.value = draft_.byMonthDay;
            day.min = 1;
            day.max = 31;
            day.showButtons = true;
            // The handler can get no value or one out of range. Such input is not passed on, so
            // the draft keeps its last day from 1 to 31.
            day.onChanged = [this](std::optional<int> value) {
                if (value && *value >= 1 && *value <= 31) {
                    change(draft_.copyWith({.byMonthDay = *value}));
                }
            };
            return named(new MerovinNumberField(day), QStringLiteral("campaign-month-day"));
        }));
    }
    // Holds what the two fields show plus today, the first date the end picker allows.
    const QStringList hourView{draft_.sendTimeLocal,
                               draft_.until ? draft_.until->toString(Qt::ISODateWithMs) : QString(),
                               todayLocal().toString(Qt::ISODate)};
    children.append(row(QStringLiteral("hour-until"), hourView, [&] {
        MerovinTimeFieldData hour;
        hour.label = texts::triggerSendTimeLabel(*t);
        // Only the hour is offered for a repeating schedule, so "09:45" appears as 09:00, and a
        // pick writes minutes of 00.
        hour.time = QTime(campaignTimeOf(draft_.sendTimeLocal).hour(), 0);
        hour.hoursOnly = true;
        hour.use24HourFormat = true;
        hour.onChanged = [this](const QTime& picked) {
            change(draft_.copyWith({.sendTimeLocal = campaignHhmm(picked.hour(), 0)}));
        };
        MerovinDateFieldData until;
        until.label = texts::triggerUntilLabel(*t);
        until.placeholder = texts::triggerUntilNone(*t);
        until.date = draft_.until ? std::optional<QDate>(draft_.until->date()) : std::nullopt;
        until.firstDate = todayLocal();
        until.lastDate = now.addSecs(kUntilRangeSeconds).date();
        until.onChanged = [this](const QDate& day) {
            // The end lies at the close of the picked day, so that day still counts. Noon merely
            // names a moment inside it, well away from the clock changes that happen around
            // midnight.
            change(draft_.copyWith({.until = endOfLocalDay(atLocal(day, QTime(12, 0)))}));
        };
        auto* untilBox = new QWidget();
        auto* untilRow = new QHBoxLayout(untilBox);
        untilRow->setContentsMargins(QMargins());
        untilRow->addWidget(named(new MerovinDateField(until), QStringLiteral("campaign-until")), 1);
        // The clear button exists only while there is a date to clear. A field left out of
        // copyWith() stays unchanged, so removing the date takes a flag of its own.
        if (draft_.until) {
            untilRow->addWidget(named(new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("close")),
                                                            texts::campaignClearEndDate(*t),
                                                            [this] { change(draft_.copyWith({.clearUntil = true})); }),
                                      QStringLiteral("campaign-until-clear")),
                                0, Qt::AlignBottom);
        }
        return pairOf(named(new MerovinTimeField(hour), QStringLiteral("campaign-send-hour")), untilBox);
    }));
    // The schedule is over once its end is reached, so an end equal to the current moment gets the
    // warning too.
    if (draft_.until && *draft_.until <= now) {
        children.append(row(QStringLiteral("until-past"), texts::triggerUntilInPast(*t), [&] {
            return named(campaignWarningLine(texts::triggerUntilInPast(*t)), QStringLiteral("campaign-until-past"));
        }));
    }
    return {box(QStringLiteral("recurring"), Qt::Vertical, children, {}, m.fieldGap)};
}

// Returns one box. Its cards mix two sorts of trigger: events, which differ by eventKind, and
// anchors, which differ by triggerKind. What follows the cards is a threshold for a milestone, or
// days and a time for an anchor.
QList<QWidget*> DesktopTriggerStep::triggeredRows()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const bool event = draft_.triggerKind == CampaignTriggerKind::event;
    // All that decides which cards exist and which is marked. The enum and the flag become text so
    // that they fit in one list with the event kind.
    const QStringList cardsView{QString::number(static_cast<int>(draft_.triggerKind)), draft_.eventKind,
                                QString::number(offersExpiryAnchor_)};
    QList<QWidget*> children{row(QStringLiteral("anchors"), cardsView, [&] {
        // Makes the click handler for one event card. The kind is captured by value because the
        // handler outlives this call; draft and stamp count are read through `this` when the card
        // is clicked.
        auto pick = [this](const QString& kind) {
            return [this, kind] { change(selectEventKind(draft_, kind, stampCount_)); };
        };
        // The event cards test `event` as well as the kind. Choosing an anchor changes only
        // triggerKind and leaves eventKind as it was, so without the first test an event card
        // would stay marked beside the anchor.
        QList<QWidget*> cards{
            named(campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("account_balance_wallet")),
                                     texts::triggerEventAddedToWallet(*t), {},
                                     event && draft_.eventKind == QLatin1String("pass_created"),
                                     pick(QStringLiteral("pass_created"))),
                  QStringLiteral("campaign-event-pass_created")),
            named(campaignChoiceCard(
                      MerovinIcon::rounded(QStringLiteral("stars")), texts::triggerEventPointsMilestone(*t), {},
                      event && draft_.eventKind == QLatin1String("points"), pick(QStringLiteral("points"))),
                  QStringLiteral("campaign-event-points")),
            named(campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("confirmation_number")),
                                     texts::triggerEventStampsMilestone(*t), {},
                                     event && draft_.eventKind == QLatin1String("stamps"),
                                     pick(QStringLiteral("stamps"))),
                  QStringLiteral("campaign-event-stamps")),
            named(
                campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("cake")), texts::triggerAnchorBirthday(*t), {},
                                   draft_.triggerKind == CampaignTriggerKind::birthday,
                                   [this] { change(draft_.copyWith({.triggerKind = CampaignTriggerKind::birthday})); }),
                QStringLiteral("campaign-anchor-birthday"))};
        if (offersExpiryAnchor_) {
            cards.append(
                named(campaignChoiceCard(
                          MerovinIcon::outlined(QStringLiteral("timelapse")), texts::triggerAnchorExpiry(*t), {},
                          draft_.triggerKind == CampaignTriggerKind::beforeExpiry,
                          [this] { change(draft_.copyWith({.triggerKind = CampaignTriggerKind::beforeExpiry})); }),
                      QStringLiteral("campaign-anchor-expiry")));
        }
        auto* gridBox = new QWidget();
        auto* grid = new QGridLayout(gridBox);
        grid->setContentsMargins(QMargins());
        grid->setSpacing(m.pairGap);
        for (int i = 0; i < cards.size(); ++i) {
            // Fills two columns row by row. With five cards the last has index 4 and goes to row
            // 2, column 0, leaving the place beside it empty.
            grid->addWidget(cards[i], i / 2, i % 2);
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return gridBox;
    })};
    // "pass_created" has nothing to count, so it gets no threshold.
    if (event && (draft_.eventKind == QLatin1String("points") || draft_.eventKind == QLatin1String("stamps"))) {
        // The typed threshold stays in its field; another milestone kind builds it again.
        children.append(row(QStringLiteral("threshold"), draft_.eventKind, [&] {
            MerovinNumberFieldOptions threshold;
            threshold.label = texts::triggerThresholdLabel(*t);
            threshold.value = draft_.thresholdValue;
            threshold.min = 1;
            threshold.max = kMaxThreshold;
            threshold.showButtons = true;
            // As with the day of the month, a missing value or one outside 1 to 1000000 leaves the
            // draft's last valid threshold in place.
            threshold.onChanged = [this](std::optional<int> value) {
                if (value && *value >= 1 && *value <= kMaxThreshold) {
                    change(draft_.copyWith({.thresholdValue = *value}));
                }
            };
            return named(new MerovinNumberField(threshold), QStringLiteral("campaign-threshold"));
        }));
    }
    if (!event) {
        // The draft counts days from the anchor, negative meaning before it: -3 shows as 3 days
        // before. Zero and anything positive show as the day itself.
        const int before = draft_.offsetDays < 0 ? -draft_.offsetDays : 0;
        const bool birthday = draft_.triggerKind == CampaignTriggerKind::birthday;
        // The anchor belongs to the value because at 0 days the wording differs between birthday
        // and expiry, although the number is the same.
        children.append(row(QStringLiteral("days-before"), QList<int>{before, birthday ? 1 : 0}, [&] {
            MerovinStepperData stepper;
            stepper.text = before == 0
                               ? (birthday ? texts::triggerOnTheDayBirthday(*t) : texts::triggerOnTheDayExpiry(*t))
                               : texts::triggerDaysBefore(*t, before);
            // Decrease moves the sending earlier, which makes the number of days larger: from 3
            // days before, the offset goes from -3 to -4. Increase goes the other way, from -3 to
            // -2, and ends at the day itself. At either end of the range, 60 or 0, the handler in
            // that direction is left unset.
            if (before < kMaxDaysBefore) {
                stepper.onDecrease = [this, before] { change(draft_.copyWith({.offsetDays = -(before + 1)})); };
            }
            if (before > 0) {
                stepper.onIncrease = [this, before] { change(draft_.copyWith({.offsetDays = -(before - 1)})); };
            }
            stepper.decreaseTooltip = texts::decrease(*t);
            stepper.increaseTooltip = texts::increase(*t);
            stepper.decreaseKey = QStringLiteral("campaign-days-earlier");
            stepper.increaseKey = QStringLiteral("campaign-days-later");
            return named(new MerovinStepper(stepper), QStringLiteral("campaign-days-before"));
        }));
        // An anchor takes hour and minute, unlike the repeating schedule with its full hours, so
        // "18:30" is shown and stored as it is.
        children.append(row(QStringLiteral("anchor-time"), draft_.sendTimeLocal, [&] {
            MerovinTimeFieldData time;
            time.label = texts::triggerSendTimeLabel(*t);
            time.time = campaignTimeOf(draft_.sendTimeLocal);
            time.use24HourFormat = true;
            time.onChanged = [this](const QTime& picked) {
                change(draft_.copyWith({.sendTimeLocal = campaignHhmm(picked.hour(), picked.minute())}));
            };
            return named(new MerovinTimeField(time), QStringLiteral("campaign-anchor-time"));
        }));
    }
    return {box(QStringLiteral("triggered"), Qt::Vertical, children, {}, m.fieldGap)};
}

} // namespace merovin
