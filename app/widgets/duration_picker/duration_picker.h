#pragma once

#include "app/design/widgets/merovin_date_pickers.h"
#include "app/models/duration_period.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace merovin {

// The period picker of a page's toolbar: a filter button of the configured periods (a custom choice opens
// the date-range sheet; cancelling it goes back to the choice shown before and reports nothing),
// highlighted while the shown period is not the one it was first built with, and an optional refresh button.
class DurationPicker : public QWidget {
    Q_OBJECT
public:
    using RangePicker = std::function<QCoro::Task<std::optional<MerovinDateRange>>(
        QWidget* context, std::optional<MerovinDateRange> initial, QDate today)>;

    DurationPicker(DurationPickerConfig config, const SelectedDuration& selection,
                   std::function<void(const SelectedDuration&)> onChanged, std::function<void()> onRefresh = {},
                   QWidget* parent = nullptr);

    const SelectedDuration& selection() const { return shown_; }
    DurationPeriod defaultPeriod() const { return defaultPeriod_; }
    // The page rebuilt the picker with another selection: show it (the default period stays).
    void setSelection(const SelectedDuration& selection);
    // Picks the period as the button's sheet would.
    void choosePeriod(DurationPeriod period);
    // The date-range sheet (the kit's by default).
    void setRangePicker(RangePicker picker) { rangePicker_ = std::move(picker); }

private:
    void rebuildButton();
    void showCustomRange(SelectedDuration previous);

    DurationPickerConfig config_;
    SelectedDuration shown_;
    DurationPeriod defaultPeriod_;
    std::function<void(const SelectedDuration&)> onChanged_;
    RangePicker rangePicker_;
    QHBoxLayout* row_;
    QPointer<QWidget> button_;
    TaskScope scope_{this};
};

} // namespace merovin
