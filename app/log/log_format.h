#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin::log_format {

// Local ISO-8601 with milliseconds (microseconds only when not zero) and the offset ("+00:00" at zero);
// a date-time given in UTC ends in "Z".
QString timestamp(const QDateTime& time);
// The local timestamp of an instant, as timestamp() writes it for the local date-time of that instant.
QString localTimestampAt(qint64 msecsSinceEpoch);
QString timestampNow();

// "=== Merovin log — <timestamp> — dir: <folder> ==="
QString header(const QDateTime& time, const QString& folder);
// The header for now, followed by the preamble lines.
QStringList headerLines(const QString& folder, const QStringList& preamble);

// "<kind>: <error>", the library and context lines when given, then at most 40 frames of the stack.
QString formatCrashReport(const QString& kind, const QString& errorText, const QString& stackTrace,
                          const std::optional<QString>& library = std::nullopt,
                          const std::optional<QString>& context = std::nullopt);

} // namespace merovin::log_format
