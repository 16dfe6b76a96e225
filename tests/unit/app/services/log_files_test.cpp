#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/log_rotation.h"
#include "tests/support/event_pump.h"
#include "tests/support/log_test_support.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <sys/stat.h>
#include <thread>

namespace merovin {
namespace {

using test::LogFolderTest;

TEST(LogTimestamp, WritesLocalTimeWithItsOffsetAndUtcWithZ)
{
    const QDate date(2025, 3, 7);
    const QTime time(14, 5, 9, 123);
    struct Case {
        QDateTime when;
        const char* expected;
    } cases[] = {
        {QDateTime(date, time, QTimeZone(3600)), "2025-03-07T14:05:09.123+01:00"},
        {QDateTime(date, time, QTimeZone(0)), "2025-03-07T14:05:09.123+00:00"},
        {QDateTime(date, time, QTimeZone(-(5 * 3600 + 30 * 60))), "2025-03-07T14:05:09.123-05:30"},
        {QDateTime(date, QTime(0, 0, 0, 7), QTimeZone(5 * 3600 + 45 * 60)), "2025-03-07T00:00:00.007+05:45"},
        {QDateTime(date, time, Qt::UTC), "2025-03-07T14:05:09.123Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log_format::timestamp(c.when), QString::fromLatin1(c.expected));
    }
}

TEST(LogTimestamp, LocalTimeInUtcZoneEndsInZeroOffsetNeverZ)
{
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "UTC");
    const QString now = log_format::timestampNow();
    qputenv("TZ", previous);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\+00:00$"))
                    .match(now)
                    .hasMatch())
        << now.toStdString();
}

TEST(LogTimestamp, LocalTimeOfAnInstantIsWrittenAsTheToolkitsLocalDateTimeIs)
{
    const QByteArray previous = qgetenv("TZ");
    // Whole, half and quarter hour offsets, both sides of daylight saving changes, and before 1970.
    const char* zones[] = {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "Australia/Lord_Howe"};
    const qint64 instants[] = {
        QDateTime(QDate(2025, 3, 30), QTime(0, 59, 59, 999), QTimeZone(0)).toMSecsSinceEpoch(),
        QDateTime(QDate(2025, 3, 30), QTime(1, 0), QTimeZone(0)).toMSecsSinceEpoch(),
        QDateTime(QDate(2025, 10, 26), QTime(0, 30, 0, 5), QTimeZone(0)).toMSecsSinceEpoch(),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500), QTimeZone(0)).toMSecsSinceEpoch(),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1), QTimeZone(0)).toMSecsSinceEpoch(),
    };
    for (const char* zone : zones) {
        qputenv("TZ", zone);
        for (const qint64 instant : instants) {
            EXPECT_EQ(log_format::localTimestampAt(instant),
                      log_format::timestamp(QDateTime::fromMSecsSinceEpoch(instant)))
                << zone << " " << instant;
        }
    }
    qputenv("TZ", previous);
}

TEST(LogRotationPaths, InsertTheNumberBeforeTheLastExtension)
{
    EXPECT_EQ(log_rotation::rotatedLogPath(QStringLiteral("C:\\L\\merovin.log"), 1),
              QStringLiteral("C:\\L\\merovin.1.log"));
    EXPECT_EQ(log_rotation::rotatedLogPath(QStringLiteral("/l/merovin.log"), 2), QStringLiteral("/l/merovin.2.log"));
    EXPECT_EQ(log_rotation::rotatedLogPath(QStringLiteral("/l/merovin.log"), 0), QStringLiteral("/l/merovin.log"));
    EXPECT_EQ(log_rotation::rotatedLogPath(QStringLiteral("/l.d/merovin"), 1), QStringLiteral("/l.d/merovin.1"));
    EXPECT_EQ(log_rotation::rotatedLogPath(QStringLiteral("/l/.log"), 1), QStringLiteral("/l/.log.1"));
    EXPECT_EQ(log_rotation::parkedLogPath(QStringLiteral("/l/startup.log")), QStringLiteral("/l/startup.rotating.log"));
}

TEST(CrashReport, ListsFortyFramesAndCountsTheRest)
{
    QStringList frames;
    for (int i = 1; i <= 45; ++i) {
        frames.append(QStringLiteral("#%1 frame   ").arg(i));
    }
    const QStringList lines =
        log_format::formatCrashReport(QStringLiteral("Unhandled"), QStringLiteral("boom\nsecond line"),
                                      frames.join(QLatin1Char('\n')) + QStringLiteral("\n\n"))
            .split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2 + 40 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Unhandled: boom"));
    EXPECT_EQ(lines[1], QStringLiteral("second line"));
    EXPECT_EQ(lines[2], QStringLiteral("#1 frame"));
    EXPECT_EQ(lines[41], QStringLiteral("#40 frame"));
    EXPECT_EQ(lines[42], QStringLiteral("… 5 more frames"));
}

TEST(CrashReport, LibraryAndContextOnlyWhenGiven)
{
    EXPECT_EQ(log_format::formatCrashReport(QStringLiteral("FrameworkError"), QStringLiteral("bad"), {}, QString(),
                                            QString()),
              QStringLiteral("FrameworkError: bad\n(no stack trace)"));
    EXPECT_EQ(log_format::formatCrashReport(QStringLiteral("FrameworkError"), QStringLiteral("bad"),
                                            QStringLiteral("#0 a"), QStringLiteral("widgets"),
                                            QStringLiteral("painting")),
              QStringLiteral("FrameworkError: bad\nlibrary: widgets\ncontext: painting\n#0 a"));
}

class LogFiles : public LogFolderTest {};

TEST_F(LogFiles, FirstStartWritesHeaderAndPreamble)
{
    MerovinLogger::init({QStringLiteral("version line"), QStringLiteral("Built x")});
    MerovinLogger::log(QStringLiteral("[Startup] hello"));
    MerovinLogger::flush();
    const QStringList main = lines(QStringLiteral("merovin.log"));
    ASSERT_EQ(main.size(), 4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^=== Merovin log — \\S+ — dir: .+ ===$")).match(main[0]).hasMatch())
        << main[0].toStdString();
    EXPECT_TRUE(main[0].endsWith(QStringLiteral(" — dir: ") + folder() + QStringLiteral(" ===")));
    EXPECT_EQ(main[1], QStringLiteral("version line"));
    EXPECT_EQ(main[2], QStringLiteral("Built x"));
    EXPECT_EQ(message(main[3]), QStringLiteral("[Startup] hello"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("merovin.1.log"))));
}

TEST_F(LogFiles, AreasReachTheMainLogBehindTheirTagFromAnyThread)
{
    MerovinLogger::init({});
    qCInfo(lcScan).noquote() << "card read";
    qCWarning(lcReader).noquote() << "reader stopped";
    qCDebug(lcFirestore) << "debug output only";
    qInfo() << "no area";
    std::thread worker([] { qCInfo(lcError).noquote() << "from a worker"; });
    worker.join();
    test::drainEvents();
    MerovinLogger::flush();
    const QStringList main = lines(QStringLiteral("merovin.log"));
    EXPECT_EQ(messages(main.mid(1)),
              (QStringList{QStringLiteral("[Scan] card read"), QStringLiteral("[Reader] reader stopped"),
                           QStringLiteral("[Error] from a worker")}));
    for (const QString& line : main.mid(1)) {
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT[^\\]]+\\] \\[")).match(line).hasMatch())
            << line.toStdString();
    }
}

TEST_F(LogFiles, TheHandlerWritesEachAreasTagAndKeepsDebugMessagesOut)
{
    MerovinLogger::init({});
    qCInfo(lcConfig).noquote() << "terminal set up";
    qCWarning(lcUsbPower).noquote() << "suspend not disabled";
    qCInfo(lcEmailLink).noquote() << "email-link-token 200";
    qCDebug(lcReader).noquote() << "a trace of a tagged area";
    qCInfo(lcRouter).noquote() << "an area without a tag";
    MerovinLogger::flush();
    EXPECT_EQ(
        messages(lines(QStringLiteral("merovin.log")).mid(1)),
        (QStringList{QStringLiteral("[Config] terminal set up"), QStringLiteral("[USB power] suspend not disabled"),
                     QStringLiteral("[EmailLink] email-link-token 200")}));
}

TEST_F(LogFiles, AVeryLongMessageLeavesOnlyItsBeginning)
{
    MerovinLogger::init({});
    qCInfo(lcReader).noquote() << QStringLiteral("reply ") + QString(1'000'000, QLatin1Char('x'));
    MerovinLogger::flush();
    const QString line = message(lines(QStringLiteral("merovin.log")).last());
    EXPECT_TRUE(line.startsWith(QStringLiteral("[Reader] reply xxx")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("… (1000006 characters in all)"))) << line.right(60).toStdString();
    EXPECT_LT(line.size(), 4'200);
}

TEST_F(LogFiles, NewLogFilesAreReadableByTheirOwnerOnly)
{
    StartupLog::init({});
    MerovinLogger::init({});
    MerovinLogger::log(QStringLiteral("x"));
    MerovinLogger::flush();
    for (const QString& name : {QStringLiteral("merovin.log"), QStringLiteral("startup.log")}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &info), 0) << name.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600U) << name.toStdString();
    }
}

TEST_F(LogFiles, FourStartsKeepTheTwoPreviousFiles)
{
    for (int start = 1; start <= 4; ++start) {
        restart();
        StartupLog::init({});
        StartupLog::write(QStringLiteral("start %1").arg(start));
        MerovinLogger::init({});
        MerovinLogger::log(QStringLiteral("start %1").arg(start));
        MerovinLogger::flush();
    }
    for (const QString& base : {QStringLiteral("merovin"), QStringLiteral("startup")}) {
        EXPECT_EQ(message(lines(base + QStringLiteral(".log")).last()), QStringLiteral("start 4"));
        EXPECT_EQ(message(lines(base + QStringLiteral(".1.log")).last()), QStringLiteral("start 3"));
        EXPECT_EQ(message(lines(base + QStringLiteral(".2.log")).last()), QStringLiteral("start 2"));
        EXPECT_FALSE(QFile::exists(path(base + QStringLiteral(".3.log"))));
        EXPECT_FALSE(QFile::exists(path(base + QStringLiteral(".rotating.log"))));
    }
}

TEST_F(LogFiles, ParkedFileOfAnInterruptedRotationBecomesTheFirstOlderFile)
{
    QDir().mkpath(folder());
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("merovin.log"), "current\n");
    write(QStringLiteral("merovin.rotating.log"), "parked\n");
    write(QStringLiteral("merovin.1.log"), "older\n");
    ASSERT_TRUE(log_rotation::rotateLogFile(path(QStringLiteral("merovin.log"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("merovin.log"))));
    EXPECT_EQ(lines(QStringLiteral("merovin.1.log")), QStringList{QStringLiteral("current")});
    EXPECT_EQ(lines(QStringLiteral("merovin.2.log")), QStringList{QStringLiteral("parked")});
}

TEST_F(LogFiles, RollsOverPastTheCapWithTheAnnouncedLines)
{
    // Header and preamble, then three lines of 60 stay under the cap; the fourth passes it.
    const qint64 header = log_format::header(QDateTime::currentDateTime(), folder()).size() + 1 + 4;
    MerovinLogger::setRollOverLimitForTesting(header + 3 * 60 + 30);
    MerovinLogger::init({QStringLiteral("pre")});
    // Each line counts in UTF-16 code units plus one, whatever its UTF-8 length.
    for (int i = 0; i < 5; ++i) {
        MerovinLogger::enqueue(QString(59, QChar(0x00E9)));
    }
    MerovinLogger::log(QStringLiteral("after"));
    MerovinLogger::flush();

    const QStringList old = lines(QStringLiteral("merovin.1.log"));
    ASSERT_FALSE(old.isEmpty());
    EXPECT_EQ(message(old.last()), QStringLiteral("[MerovinLogger] 5 MB reached — continuing in a new merovin.log "
                                                  "(this one becomes merovin.1.log)"));
    EXPECT_EQ(old.size(), 2 + 4 + 1);

    const QStringList current = lines(QStringLiteral("merovin.log"));
    ASSERT_EQ(current.size(), 5);
    EXPECT_TRUE(current[0].startsWith(QStringLiteral("=== Merovin log — ")));
    EXPECT_EQ(current[1], QStringLiteral("pre"));
    EXPECT_EQ(message(current[2]), QStringLiteral("[MerovinLogger] continued from merovin.1.log"));
    EXPECT_EQ(current[3], QString(59, QChar(0x00E9)));
    EXPECT_EQ(message(current[4]), QStringLiteral("after"));
}

TEST_F(LogFiles, StartupLogCapsOnceAndMainLogGoesOn)
{
    StartupLog::setCapForTesting(200);
    StartupLog::init({});
    MerovinLogger::init({});
    for (int i = 0; i < 10; ++i) {
        StartupLog::write(QStringLiteral("step %1 ").arg(i) + QString(20, QLatin1Char('x')));
        MerovinLogger::log(QStringLiteral("step %1").arg(i));
    }
    MerovinLogger::flush();
    const QStringList startup = messages(lines(QStringLiteral("startup.log")));
    EXPECT_EQ(startup.count(QStringLiteral("[StartupLog] 2 MB reached — further lines are in merovin.log only")), 1);
    EXPECT_EQ(startup.last(), QStringLiteral("[StartupLog] 2 MB reached — further lines are in merovin.log only"));
    EXPECT_FALSE(startup.join(QLatin1Char('\n')).contains(QStringLiteral("step 9")));
    EXPECT_EQ(message(lines(QStringLiteral("merovin.log")).last()), QStringLiteral("step 9"));
}

TEST_F(LogFiles, CrashBeforeStartUpLandsInThePreviousFileAndIsRepeated)
{
    StartupLog::init({});
    StartupLog::write(QStringLiteral("previous run"));
    restart();
    for (int i = 0; i < 25; ++i) {
        StartupLog::writeOrAppend(QStringLiteral("early %1").arg(i));
    }
    StartupLog::init({QStringLiteral("pre")});
    const QStringList previous = messages(lines(QStringLiteral("startup.1.log")));
    EXPECT_EQ(previous.mid(1, 1), QStringList{QStringLiteral("previous run")});
    EXPECT_EQ(previous.last(), QStringLiteral("early 24"));
    const QStringList current = messages(lines(QStringLiteral("startup.log")));
    ASSERT_EQ(current.size(), 2 + 20);
    EXPECT_EQ(current[2], QStringLiteral("(before start-up) early 0"));
    EXPECT_EQ(current[21], QStringLiteral("(before start-up) early 19"));
}

} // namespace
} // namespace merovin
