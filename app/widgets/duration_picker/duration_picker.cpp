/*
 * Shows the chosen period on a filter button and reports a new choice to the page. shown_ holds
 * the current selection, and each change to it is followed by rebuildButton, which replaces the
 * whole button. A preset is reported at once from choosePeriod; a custom period first passes
 * through showCustomRange and is reported when dates were picked. setSelection goes the other way,
 * from page to picker, and reports nothing, so the page can call it from its own change handler
 * without a loop.
 */
#include "app/widgets/duration_picker/duration_picker.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/utils/duration_format.h"
#include "app/widgets/activity/activity_metrics.h"
#include "app/widgets/activity/activity_resources.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>
#include <QTimer>

namespace merovin {

namespace {

// Turns the selection's instants into calendar days of the local zone for the date sheet. A
// selection with one end missing gives no range.
std::optional<MerovinDateRange> rangeOf(const SelectedDuration& selection)
{
    if (!selection.start || !selection.end) {
        return std::nullopt;
    }
    const LocalZone& zone = LocalZone::current();
    return MerovinDateRange{zone.calendarDay(selection.start->toMSecsSinceEpoch()),
                            zone.calendarDay(selection.end->toMSecsSinceEpoch())};
}

} // namespace

DurationPicker::DurationPicker(DurationPickerConfig config, const SelectedDuration& selection,
                               std::function<void(const SelectedDuration&)> onChanged, std::function<void()> onRefresh,
                               QWidget* parent)
    : QWidget(parent), config_(std::move(config)), shown_(selection), defaultPeriod_(selection.period),
      onChanged_(std::move(onChanged)),
      rangePicker_([](QWidget* context, std::optional<MerovinDateRange> initial, QDate today) {
          return showMerovinDateRangePicker(context, initial, today);
      })
{
    ensureActivityResources();
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(QMargins());
    row_->setSpacing(kActivityMetrics.filterGap);
    // Needs row_, so it comes after the layout is made; it puts the button at index 0, ahead of
    // the refresh button.
    rebuildButton();
    if (onRefresh) {
        const ScreenTexts texts(parent);
        auto* refresh = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")), texts::refresh(*texts),
                                              std::move(onRefresh));
        refresh->setObjectName(QStringLiteral("duration-picker-refresh"));
        row_->addWidget(refresh);
    }
}

void DurationPicker::setSelection(const SelectedDuration& selection)
{
    // An equal selection leaves the button alone.
    if (selection == shown_) {
        return;
    }
    shown_ = selection;
    rebuildButton();
}

void DurationPicker::rebuildButton()
{
    // The variable hides nothing: a name before :: is looked up among namespaces and types, so
    // texts::timePeriod still means the namespace.
    const ScreenTexts texts(parentWidget() != nullptr ? parentWidget() : this);
    QList<MerovinChoice<DurationPeriod>> choices;
    for (DurationPeriod period : config_) {
        choices.append({period, durationPeriodLabel(period, *texts.operator->()), std::nullopt, std::nullopt});
    }
    // A custom range's dates are the whole point of its label: the button widens for them.
    const std::optional<QString> rangeLabel = customDateRangeLabel(shown_, *texts.operator->());
    auto* button = new MerovinFilterButton<DurationPeriod>(
        texts::timePeriod(*texts), choices, shown_.period,
        [this](const DurationPeriod& period) { choosePeriod(period); },
        MerovinIcon::filled(QStringLiteral("date_range")), rangeLabel, shown_.period != defaultPeriod_,
        rangeLabel ? kActivityMetrics.rangeButtonMaxWidth : kFilterMetrics.maxWidth);
    button->setObjectName(QStringLiteral("duration-picker-period"));
    if (button_) {
        row_->replaceWidget(button_, button);
        // The old button may still be running the callback that led here through choosePeriod, so
        // it is hidden and deleted later, not at once. Clearing its name lets a lookup find the
        // new button in the meantime.
        button_->setObjectName(QString());
        button_->hide();
        button_->deleteLater();
    } else {
        row_->insertWidget(0, button);
    }
    button_ = button;
}

void DurationPicker::choosePeriod(DurationPeriod period)
{
    const SelectedDuration previous = shown_;
    // A custom choice keeps the dates shown so far as the sheet's starting range. The button
    // already reads custom while the sheet is open; previous is kept to undo that on a cancel.
    const SelectedDuration chosen = period == DurationPeriod::custom
                                        ? SelectedDuration{period, shown_.start, shown_.end}
                                        : SelectedDuration::ofPeriod(period);
    shown_ = chosen;
    rebuildButton();
    if (period != DurationPeriod::custom) {
        if (onChanged_) {
            onChanged_(chosen);
        }
        return;
    }
    // Waits for the event loop, so the button's own callback has returned before the date sheet
    // opens. With this as context object, the call is dropped if the picker is destroyed first.
    QTimer::singleShot(0, this, [this, previous] { showCustomRange(previous); });
}

void DurationPicker::showCustomRange(SelectedDuration previous)
{
    const LocalZone& zone = LocalZone::current();
    const QDate today = zone.calendarDay(Clock::instance().nowMs());
    const std::optional<MerovinDateRange> initial = rangeOf(shown_);
    // A copy for the task, so a later setRangePicker does not affect a sheet already asked for.
    RangePicker picker = rangePicker_;
    scope_.start([picker, this, initial, today] { return picker(this, initial, today); },
                 [this, previous](const std::optional<MerovinDateRange>& picked) {
                     if (!picked) {
                         shown_ = previous;
                         rebuildButton();
                         return;
                     }
                     // The picked days become a selection in the local zone, the reverse of
                     // rangeOf.
                     shown_ = customDuration(picked->start, picked->end, LocalZone::current());
                     rebuildButton();
                     if (onChanged_) {
                         onChanged_(shown_);
                     }
                 });
}

} // namespace merovin
