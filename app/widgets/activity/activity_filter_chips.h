#pragma once

#include "app/widgets/activity/activity_filter.h"

#include <QWidget>

namespace merovin {

// The compact activity filter: the same pills as rounded chips in one horizontally scrolling row, the
// selected one filled with the accent colour.
class ActivityFilterChips : public QWidget {
    Q_OBJECT
public:
    ActivityFilterChips(const QList<ActivityAction>& offered, const std::optional<ActivityAction>& selected,
                        ActivityFilterChanged onChanged, QWidget* parent = nullptr);
    const QList<ActivityFilterPill>& pills() const { return pills_; }

private:
    QList<ActivityFilterPill> pills_;
};

} // namespace merovin
