/*
 * Gives log tests a private folder by redirecting LOCALAPPDATA, and reads the written files back
 * as lines or bare messages.
 */
#pragma once

#include "app/services/crash_reporter.h"
#include "app/services/merovin_logger.h"
#include "app/services/startup_log.h"

#include <QDir>
#include <QFile>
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
        // The logs are closed before root_ is destroyed, because Windows does not delete a folder
        // that contains open files.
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

    // A missing file and an empty one both give an empty list. The final newline adds no line:
    // "a\nb\n" gives two entries, while blank lines in between are kept.
    QStringList lines(const QString& name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!result.isEmpty() && result.last().isEmpty()) {
            result.removeLast();
        }
        return result;
    }

    // The message of a "[timestamp] message" line.
    static QString message(const QString& line)
    {
        // The first "] " ends the timestamp, so a later one stays in the message: "[t] a] b" gives
        // "a] b". A line without this prefix is returned whole.
        const auto end = line.indexOf(QStringLiteral("] "));
        return line.startsWith(QLatin1Char('[')) && end > 0 ? line.mid(end + 2) : line;
    }

    static QStringList messages(const QStringList& lines)
    {
        QStringList result;
        for (const QString& line : lines) {
            result.append(message(line));
        }
        return result;
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    QTemporaryDir root_;
    QByteArray previous_;
};

} // namespace merovin::test
