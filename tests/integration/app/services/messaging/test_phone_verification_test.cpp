/*
 * Takes the phone verifier through number entry, code entry and the full list, with real requests
 * to the sandbox and a fake clock for the resend countdown. Each step that sends a request is
 * followed by settle(), which runs the event loop until the verifier is no longer busy; the
 * countdown moves only when a test advances clock_. The tests share one sandbox and so use
 * different numbers for the codes they send.
 */
#include "app/l10n/app_localizations.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/widgets/messaging/test_phone_verification.h"
#include "platform/async/fakes/fake_clock.h"
#include "test_phone_sandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace merovin {
namespace {

using View = TestPhoneVerification::View;

class TestPhoneVerifier : public TestPhones {
protected:
    // api_ belongs to the base class and is built before this member, so its address can be handed
    // on here.
    TestPhonesHolder holder_{&api_};

    std::unique_ptr<TestPhoneVerification> verifier(const QString& number)
    {
        // The 30 is the resend wait in seconds, as the label "Resend (30)" shows.
        return std::make_unique<TestPhoneVerification>(holder_, *texts_, number, QStringLiteral("en"), 30, clock_);
    }
    // Waits for the request the verifier started.
    static void settle(const TestPhoneVerification& verification)
    {
        QElapsedTimer timer;
        timer.start();
        // Replies arrive through the event loop, so it has to be run here. The limit of 15 s is
        // real time and does not depend on clock_.
        while (verification.busy() && timer.elapsed() < 15'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_FALSE(verification.busy());
    }

    FakeClock clock_;
    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
};

TEST_F(TestPhoneVerifier, ResendCountsDownInWholeSecondsAndChangeStopsIt)
{
    // The spaces in front are dropped before the number is used or shown.
    auto verification = verifier(QStringLiteral("  +385912000001"));
    EXPECT_EQ(verification->number(), QStringLiteral("+385912000001"));
    EXPECT_EQ(verification->view(), View::numberEntry);
    verification->sendNumber();
    settle(*verification);
    EXPECT_EQ(verification->view(), View::codeEntry);
    EXPECT_EQ(verification->resendLabel(), QStringLiteral("Resend (30)"));
    EXPECT_FALSE(verification->canResend());
    clock_.advance(1000);
    EXPECT_EQ(verification->resendLabel(), QStringLiteral("Resend (29)"));
    // 1000 and 29000 ms make up the full 30 s, the moment at which resending becomes possible.
    clock_.advance(29'000);
    EXPECT_EQ(verification->resendLabel(), QStringLiteral("Resend"));
    EXPECT_TRUE(verification->canResend());

    verification->changeNumber();
    EXPECT_EQ(verification->view(), View::numberEntry);
    EXPECT_EQ(verification->number(), QStringLiteral("+385912000001"));
    // Going back to number entry must leave no countdown timer behind, or it would keep ticking
    // into the next code's wait.
    EXPECT_EQ(clock_.pendingTimers(), 0);
    verification->setNumber(QStringLiteral("+385912000002"));
    verification->sendNumber();
    settle(*verification);
    // The second code starts its own wait: 30 less 3 s gives 27, untouched by the first countdown.
    clock_.advance(3000);
    EXPECT_EQ(verification->resendLabel(), QStringLiteral("Resend (27)"));
    verification->changeNumber();
    clock_.advance(5000);
    EXPECT_EQ(verification->cooldown(), 0);
    EXPECT_EQ(verification->resendLabel(), QStringLiteral("Resend"));
}

TEST_F(TestPhoneVerifier, TheSixthDigitVerifiesAndOnlyDigitsUpToSixAreTaken)
{
    const QString phone = QStringLiteral("+385912000003");
    auto verification = verifier(phone);
    QSignalSpy verified(verification.get(), &TestPhoneVerification::verified);
    verification->verify();
    EXPECT_FALSE(verification->busy()) << "nothing to verify before a code went out";
    verification->sendNumber();
    settle(*verification);
    verification->verify();
    EXPECT_FALSE(verification->busy()) << "an empty code sends nothing";
    // Rejected input is dropped whole, not cut down to its valid part, so the code stays empty.
    EXPECT_FALSE(verification->setCode(QStringLiteral("12a")));
    EXPECT_FALSE(verification->setCode(QStringLiteral("1234567")));
    EXPECT_EQ(verification->code(), QString());

    const QString code = lastCode(phone);
    // The code is not known in advance, so the wrong one is chosen to differ from it for certain.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // The sixth digit starts the request by itself; verify() is not called here.
    EXPECT_TRUE(verification->setCode(wrong));
    settle(*verification);
    EXPECT_EQ(verification->error(), QStringLiteral("Wrong code"));
    EXPECT_EQ(verification->code(), wrong) << "a failed verify keeps the code";
    EXPECT_EQ(verified.count(), 0);

    // Five digits send nothing. Setting the full code after that starts the second attempt.
    verification->setCode(code.left(5));
    EXPECT_FALSE(verification->busy());
    verification->setCode(code);
    settle(*verification);
    ASSERT_EQ(verified.count(), 1);
    EXPECT_EQ(verified.at(0).at(0).toString(), phone);
}

TEST_F(TestPhoneVerifier, AnAlreadyVerifiedNumberEndsAtOnceAndThreeNumbersShowTheFullList)
{
    auto verification = verifier(QStringLiteral("+385911234567"));
    QSignalSpy verified(verification.get(), &TestPhoneVerification::verified);
    // For a number that is already verified the answer to the send ends the flow: verified is
    // emitted, and no code is pending.
    verification->sendNumber();
    settle(*verification);
    ASSERT_EQ(verified.count(), 1);
    EXPECT_EQ(verified.at(0).at(0).toString(), QStringLiteral("+385911234567"));
    EXPECT_FALSE(verification->pending().has_value());

    // Fills the list on the client with three numbers, the limit at which the verifier shows the
    // full view.
    api_.adoptTestMessages(Json{{"phones", {"+385911234567", "+385910000008", "+385910000009"}}});
    auto full = verifier(QStringLiteral("+385912000004"));
    EXPECT_EQ(full->view(), View::full) << "even for a number not in the list";
    full->remove(QStringLiteral("+385911234567"));
    // The number being removed is named while the request runs and cleared once it ends. With two
    // numbers left, the view returns to number entry with the typed number kept.
    EXPECT_EQ(full->removing(), QStringLiteral("+385911234567"));
    settle(*full);
    EXPECT_FALSE(full->removing().has_value());
    EXPECT_EQ(full->view(), View::numberEntry);
    EXPECT_EQ(full->number(), QStringLiteral("+385912000004"));
}

} // namespace
} // namespace merovin
