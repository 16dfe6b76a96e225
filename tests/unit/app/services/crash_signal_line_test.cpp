#include "app/services/crash_signal_line.h"
#include "app/services/merovin_logger.h"
#include "tests/support/log_test_support.h"

#include <QDateTime>
#include <QRegularExpression>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/mman.h>

namespace merovin {
namespace {

// A real fault: a write to a page that may not be written.
void writeToAProtectedPage()
{
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

class CrashSignal : public test::LogFolderTest {
protected:
    void SetUp() override
    {
        LogFolderTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast"); // the child is this process as it stands
        CrashSignalLine::install();
        MerovinLogger::init({});
        MerovinLogger::log(QStringLiteral("before the crash"));
        MerovinLogger::flush();
    }

    QStringList crashLines() const { return lines(QStringLiteral("merovin.log")).filter(QStringLiteral("[Crash]")); }
};

TEST_F(CrashSignal, AFaultLeavesOneLineInTheMainLogAndTheProcessStillEndsByIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer takes SIGSEGV for its own report";
#endif
    EXPECT_EXIT(writeToAProtectedPage(), ::testing::KilledBySignal(SIGSEGV), "");
    const QStringList crash = crashLines();
    ASSERT_EQ(crash.size(), 1) << lines(QStringLiteral("merovin.log")).join('\n').toStdString();
    static const QRegularExpression shape(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d\\] \\[Crash\\] Signal: "
                       "SIGSEGV \\(11\\), the process ends$"));
    EXPECT_TRUE(shape.match(crash.first()).hasMatch()) << crash.first().toStdString();
    EXPECT_EQ(lines(QStringLiteral("merovin.log")).last(), crash.first());
    // The local time with its offset, as the other lines carry it.
    const QDateTime when = QDateTime::fromString(crash.first().mid(1, 29), Qt::ISODateWithMs);
    ASSERT_TRUE(when.isValid()) << crash.first().toStdString();
    EXPECT_LT(std::abs(when.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(CrashSignal, AnAbortIsReportedOnceAsWell)
{
    EXPECT_EXIT(std::abort(), ::testing::KilledBySignal(SIGABRT), "");
    const QStringList crash = crashLines();
    ASSERT_EQ(crash.size(), 1);
    EXPECT_TRUE(crash.first().endsWith(QStringLiteral("[Crash] Signal: SIGABRT (6), the process ends")))
        << crash.first().toStdString();
}

} // namespace
} // namespace merovin
