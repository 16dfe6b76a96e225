#pragma once

#include <QFile>
#include <QString>

namespace kestrune {

// The stand-in's own log file: KESTRUNE_CLI_LOG when set, else kestrune_cli.log in the application's log
// folder. Each line is "[local ISO-8601 time] message"; a file that cannot be opened leaves only stderr.
class ToolLog {
public:
    ToolLog();
    void write(const QString& message);
    QString path() const { return file_.fileName(); }

private:
    QFile file_;
};

} // namespace kestrune
