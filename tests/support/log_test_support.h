#pragma once

#include "app/services/crash_reporter.h"
#include "app/services/merovin_logger.h"
#include "app/services/startup_log.h"
#include "tests/support/log_lines.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin::test {

// A fresh log folder under a temporary LOCALAPPDATA, with both logs closed.
class LogFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        previous_ = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", root_.path().toUtf8());
        restart();
        resetCrashThrottleForTesting();
    }

    void TearDown() override
    {
        restart();
        resetCrashThrottleForTesting();
        qputenv("LOCALAPPDATA", previous_);
    }

    // Closes both logs, as a new process would find them.
    static void restart()
    {
        MerovinLogger::resetForTesting();
        StartupLog::resetForTesting();
    }

    QString folder() const { return QDir(root_.path()).filePath(QStringLiteral("Merovin")); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }

    QStringList lines(const QString& name) const { return readLogLines(path(name)); }

    // The message of a "[timestamp] message" line.
    static QString message(const QString& line) { return logMessage(line); }

    static QStringList messages(const QStringList& lines)
    {
        QStringList result;
        for (const QString& line : lines) {
            result.append(message(line));
        }
        return result;
    }

    QTemporaryDir root_;
    QByteArray previous_;
};

} // namespace merovin::test
