/*
 * Reads the seed's relative dates and resolves them in two steps. parseSeedWhen checks the text
 * and turns it into a SeedWhen without looking at a clock; resolveSeedWhen then applies that to a
 * SeedClock and yields epoch milliseconds, which seedLocalText can write as local text. Minutes
 * and hours are shifts of an instant, whereas days, weeks and months are calendar steps in the
 * clock's zone and may carry a time of day.
 */
#include "tools/sandbox/seed/seed_when.h"

#include <QRegularExpression>
#include <stdexcept>

namespace merovin::sandbox {

namespace {

// Keeps the later int arithmetic in range: 9999 weeks are 69,993 days.
constexpr int kMaxCount = 9999;
constexpr qint64 kMinutesPerHour = 60;
constexpr int kDaysPerWeek = 7;
constexpr qint64 kMsPerMinute = 60'000;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

[[noreturn]] void refuse(std::string_view text, const std::string& reason)
{
    throw std::invalid_argument("\"" + std::string(text) + "\" " + reason);
}

QTime timeOfDay(std::string_view text, const QString& clock)
{
    // Seconds and milliseconds may be left out; their captures are then empty and convert to 0, so
    // "17:00" means 17:00:00.000.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d\d):(\d\d)(?::(\d\d)(?:\.(\d\d\d))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(clock);
    const QTime time = match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                                                match.captured(3).toInt(), match.captured(4).toInt())
                                        : QTime();
    // Covers both text of the wrong shape and text like "25:00", which fits the pattern but is no
    // time.
    if (!time.isValid()) {
        refuse(text, "has no valid time of day after \"at\" (HH:MM, HH:MM:SS or HH:MM:SS.mmm)");
    }
    return time;
}

} // namespace

SeedWhen parseSeedWhen(std::string_view text)
{
    // Group 1 is a single word, 2 and 3 are count and unit of "... ago", 4 and 5 those of "in
    // ...", and 6 is the time after "at".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(now|today|yesterday|tomorrow)|(\d+) ([a-z]+) ago|in (\d+) ([a-z]+))(?: at (\S+))?$)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (!match.hasMatch()) {
        refuse(text, "is not a relative date (e.g. \"now\", \"45 minutes ago\", \"yesterday at 17:00\", "
                     "\"3 days ago at 09:15\", \"in 2 weeks at 23:59:59.999\")");
    }
    SeedWhen when;
    const QString word = match.captured(1);
    if (!word.isEmpty()) {
        when.onDay = word != QLatin1String("now");
        when.days = word == QLatin1String("yesterday") ? -1 : word == QLatin1String("tomorrow") ? 1 : 0;
    } else {
        const bool past = match.capturedLength(2) > 0;
        const QString countText = match.captured(past ? 2 : 4);
        const QString unit = match.captured(past ? 3 : 5);
        bool counted = false;
        const qint64 count = countText.toLongLong(&counted);
        // A count with too many digits for 64 bits fails to convert and gets the same message as
        // 10000.
        if (!counted || count > kMaxCount) {
            refuse(text, "counts more than " + std::to_string(kMaxCount));
        }
        const int signedCount = static_cast<int>(past ? -count : count);
        // One trailing "s" is dropped, so "1 day" and "1 days" read alike.
        const QString singular = unit.endsWith(QLatin1Char('s')) ? unit.chopped(1) : unit;
        const auto is = [&singular](const char* name) { return singular == QLatin1String(name); };
        if (is("minute")) {
            when.minutes = signedCount;
        } else if (is("hour")) {
            // "2 hours ago" becomes -120 minutes.
            when.minutes = signedCount * kMinutesPerHour;
        } else if (is("day")) {
            when.onDay = true;
            when.days = signedCount;
        } else if (is("week")) {
            when.onDay = true;
            when.days = signedCount * kDaysPerWeek;
        } else if (is("month")) {
            when.onDay = true;
            when.months = signedCount;
        } else {
            refuse(text, "has an unknown unit \"" + unit.toStdString() + "\" (minutes, hours, days, weeks or months)");
        }
    }
    if (match.capturedLength(6) > 0) {
        if (!when.onDay) {
            refuse(text, "gives a time of day to an instant: \"at\" goes with a day (today, 3 days ago, in 2 weeks)");
        }
        when.time = timeOfDay(text, match.captured(6));
    }
    return when;
}

qint64 resolveSeedWhen(const SeedWhen& when, const SeedClock& clock)
{
    // An instant ignores the zone: "45 minutes ago" is nowMs - 2,700,000.
    if (!when.onDay) {
        return clock.nowMs + when.minutes * kMsPerMinute;
    }
    // Stepping through calendar days rather than adding 24-hour blocks keeps the wall time when
    // the zone's offset changes in between.
    const QDate day = clock.zone.calendarDay(clock.nowMs).addMonths(when.months).addDays(when.days);
    return clock.zone.at(day, when.time).toMSecsSinceEpoch();
}

std::string seedLocalText(qint64 epochMs, const LocalZone& zone)
{
    const QDateTime local = zone.toLocal(epochMs);
    const int offset = local.offsetFromUtc();
    // The sign is split off before dividing, so an offset of -12600 seconds gives 3 and 30,
    // written "-03:30".
    const int absolute = offset < 0 ? -offset : offset;
    const QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                         QLatin1Char(offset < 0 ? '-' : '+') +
                         QStringLiteral("%1:%2")
                             .arg(absolute / kSecondsPerHour, 2, 10, QLatin1Char('0'))
                             .arg((absolute % kSecondsPerHour) / kSecondsPerMinute, 2, 10, QLatin1Char('0'));
    return text.toStdString();
}

} // namespace merovin::sandbox
