#include "app/log/log_format.h"

namespace merovin::log_format {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString timestamp(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(twoDigits(date.month()), twoDigits(date.day()), twoDigits(clock.hour()),
                            twoDigits(clock.minute()), twoDigits(clock.second()))
                       .arg(clock.msec(), 3, 10, QLatin1Char('0'));
    // Qt keeps milliseconds only: the microsecond part is always zero and never written.
    if (time.timeSpec() == Qt::UTC) {
        return text + QLatin1Char('Z');
    }
    const int offset = time.offsetFromUtc();
    const int absolute = offset < 0 ? -offset : offset;
    text += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += twoDigits(absolute / 3600) + QLatin1Char(':') + twoDigits((absolute % 3600) / 60);
    return text;
}

QString timestampNow()
{
    return timestamp(QDateTime::currentDateTime());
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
