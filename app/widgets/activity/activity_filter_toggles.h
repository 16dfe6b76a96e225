#pragma once

#include "app/widgets/activity/activity_filter.h"

#include <QWidget>

namespace merovin {

// The desktop activity filter: "All" and the offered actions as pills in a wrapping row; a second tap on
// the selected pill clears the filter.
class ActivityFilterToggles : public QWidget {
    Q_OBJECT
public:
    ActivityFilterToggles(const QList<ActivityAction>& offered, const std::optional<ActivityAction>& selected,
                          ActivityFilterChanged onChanged, QWidget* parent = nullptr);
    const QList<ActivityFilterPill>& pills() const { return pills_; }

private:
    QList<ActivityFilterPill> pills_;
};

} // namespace merovin
