#include "sandbox_fixture.h"

#include "tools/sandbox/api/sign_in_api.h"

namespace merovin::sandbox::test {
namespace {

class SignInCodeTest : public SandboxFixture {
protected:
    static constexpr const char* kEmail = "guess@example.test";

    // Asks for a new mailed code and returns it.
    std::string newCode()
    {
        EXPECT_EQ(call("POST", "/api/auth/login-link", {{"email", kEmail}}).status, 200);
        const auto messages = app_->accounts().outbox(QString::fromLatin1(kEmail));
        EXPECT_FALSE(messages.empty());
        return messages.empty() ? std::string() : messages.back().oobCode.toStdString();
    }

    HttpResponse sendCode(const std::string& code)
    {
        return call("POST", "/api/auth/login-code", {{"email", kEmail}, {"code", code}});
    }

    // A code that differs from `code` in every run.
    static std::string wrongFor(const std::string& code)
    {
        const int wrong = (std::stoi(code) + 1) % 1'000'000;
        return QString::number(wrong).rightJustified(6, QLatin1Char('0')).toStdString();
    }
};

TEST_F(SignInCodeTest, WrongCodesCountPerAddressAcrossNewCodesUntilTheWindowPasses)
{
    // Two wrong guesses on each of three codes: the sixth is refused before it is compared.
    std::vector<int> statuses;
    for (int round = 0; round < 3; ++round) {
        const std::string code = newCode();
        for (int guess = 0; guess < 2; ++guess) {
            statuses.push_back(sendCode(wrongFor(code)).status);
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{400, 400, 400, 400, 400, 429}));

    // Locked: even the right code of a new mail is refused.
    const std::string locked = newCode();
    EXPECT_EQ(sendCode(locked).status, 429);

    // Once the window has passed, a new code signs in.
    app_->clock().advance(SignInApi::kCodeAttemptWindowMs);
    const std::string fresh = newCode();
    const HttpResponse signedIn = sendCode(fresh);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    EXPECT_FALSE(json(signedIn).value("customToken", "").empty());

    // A sign-in starts the count afresh.
    const std::string next = newCode();
    for (int guess = 0; guess < SignInApi::kMaxCodeAttempts; ++guess) {
        EXPECT_EQ(sendCode(wrongFor(next)).status, 400);
    }
    EXPECT_EQ(sendCode(next).status, 429);
}

TEST_F(SignInCodeTest, OldWrongGuessesLeaveTheWindowOneByOne)
{
    const std::string code = newCode();
    for (int guess = 0; guess < SignInApi::kMaxCodeAttempts; ++guess) {
        EXPECT_EQ(sendCode(wrongFor(code)).status, 400);
        app_->clock().advance(60'000);
    }
    EXPECT_EQ(sendCode(wrongFor(code)).status, 429);
    // Ten minutes on, the first guess has left the window and the other four still count.
    app_->clock().advance(SignInApi::kCodeAttemptWindowMs - 5 * 60'000);
    const std::string renewed = newCode();
    EXPECT_EQ(sendCode(wrongFor(renewed)).status, 400);
    EXPECT_EQ(sendCode(renewed).status, 429);
}

} // namespace
} // namespace merovin::sandbox::test
