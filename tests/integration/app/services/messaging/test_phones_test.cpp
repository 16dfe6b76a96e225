/*
 * Checks the test phone requests and the messaging rates straight against the sandbox, without any
 * interface on top. A code is sent, read from the outbox and verified, and each refusal is
 * compared by its code. Because the sandbox and its clock are shared by the tests, they use
 * separate numbers for the codes they request.
 */
#include "app/services/messaging/messaging_settings_service.h"
#include "test_phone_sandbox.h"

#include <QSignalSpy>

namespace merovin {
namespace {

// Drops the result of sendCode, since refusalOf() takes a task without a value. The number is
// passed by value so that the coroutine holds its own copy while it waits.
QCoro::Task<> sendOnly(TestPhoneApi* api, QString phone)
{
    co_await api->sendCode(phone, QStringLiteral("en"));
}

QCoro::Task<> verifyOnly(TestPhoneApi* api, QString phone, QString code)
{
    co_await api->verifyCode(phone, code);
}

TEST_F(TestPhones, ACodeFromTheOutboxVerifiesUpToThreeNumbersAndRefusalsCarryTheirCodes)
{
    // Done before the spy exists, so this change is not counted below.
    api_.adoptTestMessages(Json{{"phones", Json::array()}});
    QSignalSpy changes(&api_, &TestPhoneApi::changed);
    const QString phone = QStringLiteral("+385911000001");

    const TestPhoneCode sent = runTask(api_.sendCode(phone, QStringLiteral("en")));
    EXPECT_EQ(sent.phone, phone);
    EXPECT_FALSE(sent.alreadyVerified);
    EXPECT_EQ(refusalOf(sendOnly(&api_, phone)), QStringLiteral("rate_limited")) << "one code per 30 s";
    const QString code = lastCode(phone);
    ASSERT_EQ(code.size(), 6);
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    EXPECT_EQ(refusalOf(verifyOnly(&api_, phone, wrong)), QStringLiteral("wrong"));
    EXPECT_EQ(runTask(api_.verifyCode(phone, code)), phone);
    ASSERT_TRUE(api_.phones().has_value());
    EXPECT_TRUE(api_.phones()->contains(phone)) << "beside the seeded number";
    // Only the successful verify counts as a change; the send, the refused resend and the wrong
    // code leave the list alone.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(runTask(api_.sendCode(phone, std::nullopt)).alreadyVerified);
    EXPECT_EQ(refusalOf(sendOnly(&api_, QStringLiteral("12ab"))), QStringLiteral("invalid"));

    const QString third = QStringLiteral("+385911000002");
    runTask(api_.sendCode(third, std::nullopt));
    runTask(api_.verifyCode(third, lastCode(third)));
    // The local list began empty and two numbers were verified, yet it holds three: the seeded
    // number came in with the server's answer. That fills the list, so a further number is refused
    // as soon as a code is asked for.
    EXPECT_EQ(api_.phones()->size(), 3);
    EXPECT_EQ(refusalOf(sendOnly(&api_, QStringLiteral("+385911000004"))), QStringLiteral("too_many_phones"));

    runTask(api_.removePhone(phone));
    runTask(api_.removePhone(phone)); // a number already gone counts as removed
    EXPECT_EQ(api_.phones()->size(), 2);
}

TEST_F(TestPhones, ACodeExpiresAfterTenMinutesAndFiveWrongTriesEndIt)
{
    const QString late = QStringLiteral("+385911000010");
    runTask(api_.sendCode(late, std::nullopt));
    // 600001 ms is one millisecond past ten minutes. It moves the sandbox's clock, so no real time
    // passes.
    admin("POST", QStringLiteral("/sandbox/v1/clock"), R"({"advanceMs": 600001})");
    EXPECT_EQ(refusalOf(verifyOnly(&api_, late, lastCode(late))), QStringLiteral("expired"));
    // The first try after the expiry also removed the code, so the second finds none.
    EXPECT_EQ(refusalOf(verifyOnly(&api_, late, lastCode(late))), QStringLiteral("missing"));

    const QString guessed = QStringLiteral("+385911000011");
    runTask(api_.sendCode(guessed, std::nullopt));
    const QString code = lastCode(guessed);
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(refusalOf(verifyOnly(&api_, guessed, wrong)), QStringLiteral("wrong"));
    }
    // Even the right code is refused after five wrong ones.
    EXPECT_EQ(refusalOf(verifyOnly(&api_, guessed, code)), QStringLiteral("too_many_attempts"));
}

TEST_F(TestPhones, WithoutAClientEveryRequestIsUnauthenticatedAndTheRatesComeFromTheSeed)
{
    // The supplier returns no client, which ends in the same kind of refusal as one from the
    // server.
    TestPhoneApi signedOut{[] { return std::optional<AuthedHttp>(); }};
    EXPECT_EQ(refusalOf(sendOnly(&signedOut, QStringLiteral("+385911000001"))), QStringLiteral("unauthenticated"));

    const std::optional<MessagingRates> rates = runTask(messagingRates(AuthedHttp::owner(kOwnerKey)));
    ASSERT_TRUE(rates.has_value());
    EXPECT_EQ(rates->at(QStringLiteral("SMS")), 6.0);
    // Having no client and having a key the server refuses both give an empty result, not an
    // exception.
    EXPECT_EQ(runTask(messagingRates(std::nullopt)), std::nullopt);
    EXPECT_EQ(runTask(messagingRates(AuthedHttp::owner(QStringLiteral("not-a-key")))), std::nullopt);
}

} // namespace
} // namespace merovin
