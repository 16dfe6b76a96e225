#include "app/main/startup_sequence.h"
#include "app/services/crash_log_throttle.h"
#include "app/services/log_redaction.h"
#include "platform/async/completion.h"
#include "platform/async/detach.h"
#include "tests/support/log_test_support.h"

#include <QObject>

namespace merovin {
namespace {

TEST(CrashLogThrottle, FullReportsThenCountLinesAtPowersOfTen)
{
    CrashLogThrottle throttle;
    QList<int> counted;
    for (int i = 1; i <= 1000; ++i) {
        const CrashLogDecision decision = throttle.record(QStringLiteral("Unhandled: boom"));
        EXPECT_EQ(decision.count, i);
        if (i <= 3) {
            EXPECT_EQ(decision.level, CrashLogLevel::full) << i;
        } else if (decision.level == CrashLogLevel::countOnly) {
            counted.append(i);
        } else {
            EXPECT_EQ(decision.level, CrashLogLevel::skip) << i;
        }
    }
    EXPECT_EQ(counted, (QList<int>{10, 100, 1000}));
}

TEST(CrashLogThrottle, ANewKeyPastTheLimitStartsTheCountsOver)
{
    CrashLogThrottle throttle(3, 200);
    for (int i = 0; i < 4; ++i) {
        throttle.record(QStringLiteral("old"));
    }
    EXPECT_EQ(throttle.record(QStringLiteral("old")).level, CrashLogLevel::skip);
    for (int i = 0; i < 199; ++i) {
        throttle.record(QStringLiteral("key %1").arg(i));
    }
    // 200 keys are counted; one more empties the counts.
    EXPECT_EQ(throttle.record(QStringLiteral("one more")).count, 1);
    EXPECT_EQ(throttle.record(QStringLiteral("old")).level, CrashLogLevel::full);
}

class CrashLogging : public test::LogFolderTest {};

TEST_F(CrashLogging, TwentyFiveRepeatsGiveThreeReportsAndOneCountLine)
{
    StartupLog::init({});
    MerovinLogger::init({});
    for (int i = 0; i < 25; ++i) {
        logCrash(QStringLiteral("Unhandled"), QStringLiteral("boom\ndetails"), QStringLiteral("#0 main"));
    }
    MerovinLogger::flush();
    for (const QString& name : {QStringLiteral("startup.log"), QStringLiteral("merovin.log")}) {
        const QStringList all = messages(lines(name));
        EXPECT_EQ(all.count(QStringLiteral("[Crash] Unhandled: boom")), 3) << name.toStdString();
        EXPECT_EQ(
            all.count(QStringLiteral("[Crash] Unhandled: boom (seen 10 times; the stack is logged for the first 3)")),
            1);
        EXPECT_EQ(all.count(QStringLiteral("#0 main")), 3);
    }
}

TEST_F(CrashLogging, ADetachedTaskThatFailsIsReportedAsUnhandled)
{
    installCrashHandlers();
    StartupLog::init({});
    MerovinLogger::init({});
    Completion<void> gate;
    QObject owner;
    detach(gate.wait(), &owner);
    gate.fail(std::make_exception_ptr(std::runtime_error("cache step failed: disk I/O error")));
    MerovinLogger::flush();
    for (const QString& name : {QStringLiteral("startup.log"), QStringLiteral("merovin.log")}) {
        EXPECT_EQ(messages(lines(name))
                      .count(QStringLiteral(
                          "[Crash] Unhandled: QObject: a detached task failed: cache step failed: disk I/O error")),
                  1)
            << name.toStdString();
    }
}

TEST_F(CrashLogging, SecretsInCrashTextsAreRedacted)
{
    StartupLog::init({});
    logCrash(QStringLiteral("Unhandled"), QStringLiteral("request failed: https://h/x?token=abc123&mode=1"));
    const QString text = lines(QStringLiteral("startup.log")).join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("abc123")));
    EXPECT_TRUE(text.contains(QStringLiteral("token=<redacted>&mode=1")));
}

TEST(LogRedaction, HidesTokensCodesKeysAndPasswords)
{
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"https://h/cb?code=4/0Ab-x&state=s1", "https://h/cb?code=<redacted>&state=s1"},
        {"{\"apiKey\": \"AIzaSyA-123\", \"projectId\": \"p\"}", "{\"apiKey\": \"<redacted>\", \"projectId\": \"p\"}"},
        {"Authorization: Bearer abc.def", "Authorization: Bearer <redacted>"},
        {"header Bearer s3cr3t sent", "header Bearer <redacted> sent"},
        {"id eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig end", "id <redacted> end"},
        {"password=hunter2", "password=<redacted>"},
        {"statusCode: 404, errorCode=7", "statusCode: 404, errorCode=7"},
        {"plain text without secrets", "plain text without secrets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(redactSecrets(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

TEST(LogRedaction, ArgumentsAfterASecretOptionAreHidden)
{
    EXPECT_EQ(redactArguments({QStringLiteral("a"), QStringLiteral("--token"), QStringLiteral("xyz"),
                               QStringLiteral("b"), QStringLiteral("--api-key=k1")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("--token"), kRedacted, QStringLiteral("b"),
                           QStringLiteral("--api-key=<redacted>")}));
}

TEST(StartupArguments, AreListedInBracketsWithSecretsHidden)
{
    EXPECT_EQ(formatArguments({}), QStringLiteral("[]"));
    EXPECT_EQ(formatArguments({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("[a, b]"));
    EXPECT_EQ(formatArguments({QStringLiteral("--code"), QStringLiteral("123456")}),
              QStringLiteral("[--code, <redacted>]"));
}

} // namespace
} // namespace merovin
