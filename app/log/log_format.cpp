#include "app/log/log_format.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace merovin::log_format {

namespace {

// A time of day with its offset from UTC in seconds, unless it is given in UTC itself.
struct StampTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    bool utc = false;
    int offsetSeconds = 0;
};

// "YYYY-MM-DDTHH:MM:SS.mmm", then "Z" in UTC, else the offset as "+HH:MM" (whole minutes).
QString formatStamp(int year, int month, int day, const StampTime& at)
{
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, at.hour,
                               at.minute, at.second, at.msec);
    if (at.utc) {
        text[length++] = 'Z';
    } else {
        const int absolute = std::abs(at.offsetSeconds);
        length += std::snprintf(text + length, sizeof text - length, "%c%02d:%02d", at.offsetSeconds < 0 ? '-' : '+',
                                absolute / 3600, (absolute % 3600) / 60);
    }
    return QString::fromLatin1(text, length);
}

} // namespace

QString timestamp(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Qt keeps milliseconds only: the microsecond part is always zero and never written.
    const bool utc = time.timeSpec() == Qt::UTC;
    return formatStamp(
        date.year(), date.month(), date.day(),
        {clock.hour(), clock.minute(), clock.second(), clock.msec(), utc, utc ? 0 : time.offsetFromUtc()});
}

QString localTimestampAt(qint64 msecsSinceEpoch)
{
#ifdef Q_OS_UNIX
    // The C library's local time, as the toolkit's own local time is, without its conversions; the zone is read
    // again each time, so that a change of the system's zone shows in the next line.
    qint64 seconds = msecsSinceEpoch / 1000;
    int msec = int(msecsSinceEpoch % 1000);
    if (msec < 0) {
        seconds -= 1;
        msec += 1000;
    }
    const auto whole = static_cast<time_t>(seconds);
    tzset();
    tm local{};
    if (localtime_r(&whole, &local) != nullptr) {
        return formatStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           {local.tm_hour, local.tm_min, local.tm_sec, msec, false, int(local.tm_gmtoff)});
    }
#endif
    return timestamp(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch));
}

QString timestampNow()
{
    return localTimestampAt(QDateTime::currentMSecsSinceEpoch());
}

QString header(const QDateTime& time, const QString& folder)
{
    return QStringLiteral("=== Merovin log — ") + timestamp(time) + QStringLiteral(" — dir: ") + folder +
           QStringLiteral(" ===");
}

QStringList headerLines(const QString& folder, const QStringList& preamble)
{
    QStringList lines{header(QDateTime::currentDateTime(), folder)};
    lines.append(preamble);
    return lines;
}

QString formatCrashReport(const QString& kind, const QString& errorText, const QString& stackTrace,
                          const std::optional<QString>& library, const std::optional<QString>& context)
{
    QStringList lines{kind + QStringLiteral(": ") + errorText};
    if (library && !library->isEmpty()) {
        lines.append(QStringLiteral("library: ") + *library);
    }
    if (context && !context->isEmpty()) {
        lines.append(QStringLiteral("context: ") + *context);
    }
    QStringList frames;
    for (const QString& line : stackTrace.split(QLatin1Char('\n'))) {
        QString trimmed = line;
        while (!trimmed.isEmpty() && trimmed.back().isSpace()) {
            trimmed.chop(1);
        }
        if (!trimmed.isEmpty()) {
            frames.append(trimmed);
        }
    }
    constexpr int kMaxFrames = 40;
    if (frames.isEmpty()) {
        lines.append(QStringLiteral("(no stack trace)"));
    } else {
        lines.append(frames.mid(0, kMaxFrames));
        if (frames.size() > kMaxFrames) {
            lines.append(QStringLiteral("… %1 more frames").arg(frames.size() - kMaxFrames));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace merovin::log_format
