#include "app/main/startup_sequence.h"
#include "app/services/log_redaction.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// A secret that must not survive in any spelling below.
constexpr const char* kSecret = "s3cr3tV4lue";

TEST(SecretSpellings, ArgumentListsHideEveryValueOfASecretFlag)
{
    struct Case {
        QStringList arguments;
        QStringList expected;
    };
    const QString s = QString::fromLatin1(kSecret);
    const QString r = kRedacted;
    const Case cases[] = {
        {{"--token=" + s}, {"--token=" + r}},
        {{"--token", s}, {"--token", r}},
        {{"--TOKEN", s}, {"--TOKEN", r}},
        {{"--REFRESH-TOKEN=" + s}, {"--REFRESH-TOKEN=" + r}},
        {{"--refresh", s}, {"--refresh", r}},
        {{"--client-secret", s}, {"--client-secret", r}},
        {{"--password=" + s}, {"--password=" + r}},
        {{"-p", s}, {"-p", r}},
        {{"-P", s}, {"-P", r}},
        {{"--pin", s}, {"--pin", r}},
        {{"--PIN=" + s}, {"--PIN=" + r}},
        {{"--otp", s}, {"--otp", r}},
        {{"--api-key", s}, {"--api-key", r}},
        {{"--apiKey=" + s}, {"--apiKey=" + r}},
        {{"--auth", s}, {"--auth", r}},
        {{"--code", s}, {"--code", r}},
        {{"--auth-code=" + s}, {"--auth-code=" + r}},
        {{"--url=https://ana:" + s + "@db.local/x"}, {"--url=https://ana:" + r + "@db.local/x"}},
        {{"https://ana:" + s + "@db.local/x"}, {"https://ana:" + r + "@db.local/x"}},
        {{"-H", "Authorization:", "Bearer", s}, {"-H", "Authorization:", "Bearer", r}},
        {{"-H", "Authorization: Bearer", s}, {"-H", "Authorization: Bearer", r}},
        {{"--header", "Authorization: Bearer " + s}, {"--header", "Authorization: Bearer " + r}},
        {{"Authorization:", s}, {"Authorization:", r}},
        {{"--auth", "Bearer", s}, {"--auth", "Bearer", r}},
        // Not secrets: these stay as they are.
        {{"--port", "8080", "--author", "ana", "--keyboard", "de", "-v", "x"},
         {"--port", "8080", "--author", "ana", "--keyboard", "de", "-v", "x"}},
        {{"--exit-code", "3", "--statusCode=404"}, {"--exit-code", "3", "--statusCode=404"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactArguments(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
    }
}

TEST(SecretSpellings, TextsHideTokensInEverySpelling)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        // JWTs in URL-safe and in standard base64 (with '+', '/' and padding).
        {"id eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJhLWJfYyJ9.c2ln_-x end", "id <redacted> end"},
        {"id eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiI+/+/Ln0=.c2l+n/w== end", "id <redacted> end"},
        {"jdbc://ana:pw0rd@db.local:5432/x", "jdbc://ana:<redacted>@db.local:5432/x"},
        {"args=[--refresh-token, abc123]", "args=[--refresh-token, <redacted>]"},
        {"run with --PIN 4711 now", "run with --PIN <redacted> now"},
        {"otp=123456&next=1", "otp=<redacted>&next=1"},
        {"{\"refreshToken\":\"abc\",\"idToken\":\"def\"}",
         "{\"refreshToken\":\"<redacted>\",\"idToken\":\"<redacted>\"}"},
        {"https://h/a?x=1&AUTH=abc", "https://h/a?x=1&AUTH=<redacted>"},
        {"exit code 0, statusCode: 404", "exit code 0, statusCode: 404"},
        {"Process 7 exited with code: 3, error code=12", "Process 7 exited with code: 3, error code=12"},
        {"sign in with code: 123456", "sign in with code: <redacted>"},
        {"Reader: ACR122U at 12:30", "Reader: ACR122U at 12:30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactSecrets(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

TEST(SecretSpellings, StartUpArgumentLinesUseTheSameRules)
{
    const QString line = formatArguments({QStringLiteral("--Token"), QString::fromLatin1(kSecret), QStringLiteral("-p"),
                                          QString::fromLatin1(kSecret), QStringLiteral("Authorization:"),
                                          QStringLiteral("Bearer"), QString::fromLatin1(kSecret)});
    EXPECT_FALSE(line.contains(QString::fromLatin1(kSecret))) << line.toStdString();
}

} // namespace
} // namespace merovin
