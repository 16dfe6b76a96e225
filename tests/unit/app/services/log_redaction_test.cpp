#include "app/main/startup_sequence.h"
#include "app/services/log_redaction.h"

#include <QElapsedTimer>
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
        // The schemes in any case, with the credential after them.
        {"sent with bearer abc.def-ghi now", "sent with bearer <redacted> now"},
        {"proxy said BASIC dXNlcjpwdw==, retry", "proxy said BASIC <redacted>, retry"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactSecrets(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

TEST(SecretSpellings, PairsOptionsAndAddressesInsideOtherText)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"12token=abc", "12token=<redacted>"},
        {"\"apiKey\" : \"k1\", next", "\"apiKey\" : \"<redacted>\", next"},
        {"token=<redacted>&pin=1", "token=<redacted>&pin=<redacted>"},
        {"url=https://h/cb?session=s1&x=2", "url=https://h/cb?session=<redacted>&x=2"},
        {"proxy a.b+c-d://ana:pw@h done", "proxy a.b+c-d://ana:<redacted>@h done"},
        {"keyboard=de key=k2", "keyboard=de key=<redacted>"},
        {"f(--token,t1) [-p p1]", "f(--token,<redacted>) [-p <redacted>]"},
        {"--token -v --auth Bearer", "--token -v --auth Bearer"},
        {"response_code=500 returnCode: 2", "response_code=500 returnCode: 2"},
        {"note: eyJhbGciOi.short", "note: eyJhbGciOi.short"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactSecrets(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

// A redaction that looked again from every start inside a long run took the square of the length: a
// 150 KB line froze the window for seconds.
TEST(LongLines, AreRedactedInLinearTimeWithTheirSecretsMasked)
{
    constexpr qsizetype kSize = 4 * 1024 * 1024;
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln");
    struct Case {
        const char* shape;
        QString line;
    };
    const Case cases[] = {
        {"one long word", QStringLiteral("{\"payload\":\"") + QString(kSize, QLatin1Char('A')) + QStringLiteral("\"}")},
        {"dotted run", QStringLiteral("a.").repeated(kSize / 2)},
        {"web token starts", QStringLiteral("eyJ").repeated(kSize / 3)},
        {"pairs", QStringLiteral("name=value ").repeated(kSize / 11)},
        {"options", QStringLiteral(" -a").repeated(kSize / 3)},
        {"addresses", QStringLiteral("a://b:").repeated(kSize / 6)},
    };
#ifdef NDEBUG
    constexpr qint64 kLimitMs = 1'000;
#else
    constexpr qint64 kLimitMs = 10'000; // unoptimised and sanitizer builds
#endif
    for (const Case& c : cases) {
        const QString line = c.line + QStringLiteral(" token=t0ps3cret id ") + jwt;
        QElapsedTimer timer;
        timer.start();
        const QString redacted = redactSecrets(line);
        EXPECT_LT(timer.elapsed(), kLimitMs) << c.shape;
        EXPECT_TRUE(redacted.endsWith(QStringLiteral(" token=<redacted> id <redacted>"))) << c.shape;
    }
}

TEST(LongLines, ReachALogAsTheirRedactedBeginning)
{
    const QString secret = QStringLiteral("t0ps3cret");
    // A value that runs past the cut is still masked.
    const QString line = QString(4'000, QLatin1Char('x')) + QStringLiteral(" token=") + secret +
                         QString(8 * 1024 * 1024, QLatin1Char('y')) + QStringLiteral(" password=") + secret;
    QElapsedTimer timer;
    timer.start();
    const QString logged = redactedLogText(line);
    EXPECT_LT(timer.elapsed(), 1'000);
    EXPECT_FALSE(logged.contains(secret));
    EXPECT_TRUE(logged.startsWith(QString(4'000, QLatin1Char('x')) + QStringLiteral(" token=<redac")))
        << logged.mid(3'990, 40).toStdString();
    const QString note = QStringLiteral("… (%1 characters in all)").arg(line.size());
    EXPECT_TRUE(logged.endsWith(note));
    EXPECT_LE(logged.size(), kLoggedTextLimit + note.size());

    const QString emoji = QString::fromUtf8("😀");
    const QString cutInAPair = boundedLogText(QString(kLoggedTextLimit - 1, QLatin1Char('z')) + emoji + emoji);
    EXPECT_TRUE(cutInAPair.startsWith(QString(kLoggedTextLimit - 1, QLatin1Char('z')) + QStringLiteral("…")));
    EXPECT_EQ(boundedLogText(QStringLiteral("short")), QStringLiteral("short"));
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
