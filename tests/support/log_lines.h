#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace merovin::test {

// The lines of a text file without the empty one after the last newline; none when it cannot be read.
inline QStringList readLogLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// The message of a "[timestamp] message" line; other lines as they are.
inline QString logMessage(const QString& line)
{
    const auto end = line.indexOf(QStringLiteral("] "));
    return line.startsWith(QLatin1Char('[')) && end > 0 ? line.mid(end + 2) : line;
}

} // namespace merovin::test
