#pragma once

#include "app/models/location.h"

#include <QTime>
#include <array>

namespace merovin {

// One weekday as the work-hours editor holds it.
struct EditedDay {
    DayHours hours;
    bool open = false;
    bool operator==(const EditedDay&) const = default;
};
// Monday first.
using EditedWeek = std::array<EditedDay, 7>;

// The editor's week from stored hours: a day is open exactly when its start is set.
EditedWeek editedWeekOf(const std::optional<WorkHours>& hours);
// What the editor reports: the open days with both times set; none when no day qualifies.
std::optional<WorkHours> reportedWorkHours(const EditedWeek& week);
// Ticking a day opens it (09:00 to 17:00 when it had no start); unticking clears both times.
void setDayOpen(EditedDay& day, bool open);
// The time a stored "HH:mm" shows: anything but two parts shows 09:00; an unreadable hour 9, minute 0.
QTime shownTime(const QString& stored);
// "HH:mm" with two digits each.
QString storedTime(const QTime& time);

// One zone of the time-zone picker.
struct ZoneChoice {
    const char* region;
    const char* value;
    const char* label;
};
// The 30 zones offered, by region (labels carry fixed standard offsets).
const std::array<ZoneChoice, 30>& zoneChoices();
// The label of a zone value; the value itself when it is not offered.
QString zoneLabel(const QString& value);

} // namespace merovin
