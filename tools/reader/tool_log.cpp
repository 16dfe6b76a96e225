/*
 * Appends time-stamped lines to a log file that is chosen and opened once, in the constructor.
 */
#include "tool_log.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace kestrune {

namespace {

QString defaultLogPath()
{
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    if (base.isEmpty()) {
        base = QDir::tempPath();
    }
    return QDir(base).filePath(QStringLiteral("Merovin/kestrune_cli.log"));
}

} // namespace

ToolLog::ToolLog()
{
    QString path = qEnvironmentVariable("KESTRUNE_CLI_LOG");
    if (path.isEmpty()) {
        path = defaultLogPath();
    }
    // Opening a file creates it but not its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // Clearing the name makes path() empty, which shows that nothing is being logged.
        file_.setFileName(QString());
    }
}

void ToolLog::write(const QString& message)
{
    if (!file_.isOpen()) {
        return;
    }
    // A plain local time prints no offset in ISO form; converting it to a fixed offset adds one,
    // as in +02:00.
    const QString line = QLatin1Char('[') +
                         QDateTime::currentDateTime()
                             .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                             .toString(Qt::ISODateWithMs) +
                         QStringLiteral("] ") + message + QLatin1Char('\n');
    file_.write(line.toUtf8());
    file_.flush();
}

} // namespace kestrune
