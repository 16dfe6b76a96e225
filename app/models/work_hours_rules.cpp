/*
 * Converts between stored opening hours and the week an editor works on, and supplies the time and
 * time-zone texts around it. Stored hours enter through editedWeekOf, setDayOpen changes single
 * days, and reportedWorkHours gives back what is complete. Both directions index weekdayKeys() by
 * the same position, so the order of the week must match those keys.
 */
#include "app/models/work_hours_rules.h"

namespace merovin {

namespace {

constexpr int kDefaultStartHour = 9;

} // namespace

EditedWeek editedWeekOf(const std::optional<WorkHours>& hours)
{
    EditedWeek week;
    for (int i = 0; i < 7; ++i) {
        // Without stored hours the days keep their defaults: closed, with empty times.
        if (!hours) {
            continue;
        }
        const auto found = hours->find(weekdayKeys()[i]);
        if (found != hours->end()) {
            week[i].hours = found->second;
            // Only the start decides. A day stored with a start but no end shows as open, yet
            // reportedWorkHours leaves it out until an end is set.
            week[i].open = !found->second.start.isEmpty();
        }
    }
    return week;
}

std::optional<WorkHours> reportedWorkHours(const EditedWeek& week)
{
    WorkHours hours;
    for (int i = 0; i < 7; ++i) {
        const EditedDay& day = week[i];
        if (day.open && !day.hours.start.isEmpty() && !day.hours.end.isEmpty()) {
            hours[weekdayKeys()[i]] = day.hours;
        }
    }
    return hours.empty() ? std::nullopt : std::optional<WorkHours>(hours);
}

void setDayOpen(EditedDay& day, bool open)
{
    day.open = open;
    if (!open) {
        // The old times are lost here, so closing and reopening a day gives 09:00 to 17:00 and not
        // its former hours.
        day.hours = {};
    } else if (day.hours.start.isEmpty()) {
        day.hours = {QStringLiteral("09:00"), QStringLiteral("17:00")};
    }
}

QTime shownTime(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char(':'));
    // An empty text splits into one empty part and so takes this default as well.
    if (parts.size() != 2) {
        return QTime(kDefaultStartHour, 0);
    }
    bool hourRead = false;
    bool minuteRead = false;
    int hour = parts[0].toInt(&hourRead);
    int minute = parts[1].toInt(&minuteRead);
    // Hour and minute fall back separately: "25:30" shows 09:30, "14:75" shows 14:00, and "8:5" is
    // accepted as 08:05.
    if (!hourRead || hour < 0 || hour > 23) {
        hour = kDefaultStartHour;
    }
    if (!minuteRead || minute < 0 || minute > 59) {
        minute = 0;
    }
    return QTime(hour, minute);
}

QString storedTime(const QTime& time)
{
    // Padding makes 8:05 come out as "08:05", which shownTime reads back to the same time.
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

const std::array<ZoneChoice, 30>& zoneChoices()
{
    // Static storage lets callers keep the returned reference and the text pointers in it. Entries
    // of one region stand together.
    static constexpr std::array<ZoneChoice, 30> kZones{{
        {"Europe", "Europe/Zagreb", "Zagreb (GMT+1)"},
        {"Europe", "Europe/London", "London (GMT+0)"},
        {"Europe", "Europe/Paris", "Paris (GMT+1)"},
        {"Europe", "Europe/Berlin", "Berlin (GMT+1)"},
        {"Europe", "Europe/Rome", "Rome (GMT+1)"},
        {"Europe", "Europe/Madrid", "Madrid (GMT+1)"},
        {"Europe", "Europe/Vienna", "Vienna (GMT+1)"},
        {"Europe", "Europe/Warsaw", "Warsaw (GMT+1)"},
        {"Europe", "Europe/Athens", "Athens (GMT+2)"},
        {"Europe", "Europe/Istanbul", "Istanbul (GMT+3)"},
        {"Europe", "Europe/Moscow", "Moscow (GMT+3)"},
        {"Americas", "America/New_York", "New York (GMT-5)"},
        {"Americas", "America/Chicago", "Chicago (GMT-6)"},
        {"Americas", "America/Denver", "Denver (GMT-7)"},
        {"Americas", "America/Los_Angeles", "Los Angeles (GMT-8)"},
        {"Americas", "America/Toronto", "Toronto (GMT-5)"},
        {"Americas", "America/Mexico_City", "Mexico City (GMT-6)"},
        {"Americas", "America/Sao_Paulo", "S\u00e3o Paulo (GMT-3)"},
        {"Americas", "America/Buenos_Aires", "Buenos Aires (GMT-3)"},
        {"Asia", "Asia/Dubai", "Dubai (GMT+4)"},
        {"Asia", "Asia/Kolkata", "Kolkata (GMT+5:30)"},
        {"Asia", "Asia/Bangkok", "Bangkok (GMT+7)"},
        {"Asia", "Asia/Singapore", "Singapore (GMT+8)"},
        {"Asia", "Asia/Hong_Kong", "Hong Kong (GMT+8)"},
        {"Asia", "Asia/Shanghai", "Shanghai (GMT+8)"},
        {"Asia", "Asia/Tokyo", "Tokyo (GMT+9)"},
        {"Asia", "Asia/Seoul", "Seoul (GMT+9)"},
        {"Pacific", "Australia/Sydney", "Sydney (GMT+10)"},
        {"Pacific", "Australia/Melbourne", "Melbourne (GMT+10)"},
        {"Pacific", "Pacific/Auckland", "Auckland (GMT+12)"},
    }};
    return kZones;
}

QString zoneLabel(const QString& value)
{
    for (const ZoneChoice& zone : zoneChoices()) {
        if (value == QLatin1String(zone.value)) {
            // Labels need UTF-8 decoding because of the "ã" in São Paulo; the zone values compared
            // above are plain ASCII.
            return QString::fromUtf8(zone.label);
        }
    }
    return value;
}

} // namespace merovin
