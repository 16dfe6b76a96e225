#include "app/l10n/app_localizations.h"
#include "app/services/scan/card_read_dispatch.h"
#include "app/services/scan/scan_notifier.h"
#include "app/services/scan/validation_notification.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

struct FakeReader : ScanReaderFeedback {
    std::optional<QString> wallet = QString("apple");
    bool phone = false;
    int completed = 0;
    QStringList played;

    std::optional<QString> lastWalletType() const override { return wallet; }
    bool physicalReadIsPhone(const QString&) const override { return phone; }
    void markCardProcessingComplete() override { ++completed; }
    QCoro::Task<> playBeepForScanResult(bool isValid) override
    {
        played.append(isValid ? "success" : "error");
        co_return;
    }
    QCoro::Task<> playRepeatConfirmation(bool wasValid) override
    {
        played.append(wasValid ? "repeat-success" : "repeat-warning");
        co_return;
    }
};

struct FakeShell : ScanDispatchShell {
    std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    QString location = "/members";
    QStringList hints;
    QStringList dialogs;
    std::vector<qint64> repeatAges;
    QStringList toasts;
    std::vector<qint64> toastDurations;
    int refreshes = 0;

    bool isMounted() const override { return true; }
    QString routeLocation() const override { return location; }
    const AppLocalizations* catalogue() const override { return l10n.get(); }
    void startReaderFeedbackListeners() override {}
    void showReaderHint(ScanReadHint hint) override
    {
        hints.append(hint == ScanReadHint::unlockPhoneAndRetry ? "unlock" : "no-pass");
    }
    void showRepeatedResult(QString payload, PassValidationResult, qint64 ageMs, bool) override
    {
        dialogs.append("repeat:" + payload);
        repeatAges.push_back(ageMs);
    }
    QCoro::Task<> showScanResultDialog(QString payload, PassValidationResult, bool) override
    {
        dialogs.append("result:" + payload);
        co_return;
    }
    void showErrorToast(QString text, qint64 durationMs) override
    {
        toasts.append(text);
        toastDurations.push_back(durationMs);
    }
    bool hasCurrentUser() const override { return true; }
    QCoro::Task<> forceIdTokenRefresh() override
    {
        ++refreshes;
        co_return;
    }
};

PassValidationResult found(bool valid)
{
    PassValidationResult result;
    result.isValid = valid;
    result.passId = "p1";
    if (!valid) {
        result.rejectionReason = PassRejectionReason::passExpired;
    }
    return result;
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { Clock::setInstance(&clock_); }
    void TearDown() override { Clock::setInstance(nullptr); }

    CardReadDispatch make()
    {
        return CardReadDispatch(
            shell_, &reader_, [this](QString payload, std::optional<QString>, bool) { return validate(payload); },
            preferences_);
    }
    QCoro::Task<PassValidationResult> validate(QString payload)
    {
        validated_.append(payload);
        if (gate_) {
            co_await gate_->wait();
        }
        if (fails_) {
            throw std::runtime_error("User data not loaded");
        }
        auto next = next_;
        co_return next;
    }

    FakeClock clock_;
    FakeShell shell_;
    FakeReader reader_;
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    QStringList validated_;
    PassValidationResult next_ = found(true);
    bool fails_ = false;
    std::optional<Completion<void>> gate_;
};

} // namespace

TEST_F(Dispatch, LoginScreenAndPhoneMarkersNeverValidate)
{
    CardReadDispatch dispatch = make();
    shell_.location = "/login";
    runTask(dispatch.handleCardRead("abc"));
    EXPECT_EQ(reader_.completed, 1);
    shell_.location = "/members";
    runTask(dispatch.handleCardRead("ERROR:USER_CHOOSE_PASS"));
    runTask(dispatch.handleCardRead("ERROR:USER_INTERVENTION"));
    reader_.wallet = "physical";
    reader_.phone = true;
    runTask(dispatch.handleCardRead("08123456"));
    EXPECT_EQ(shell_.hints, QStringList({"unlock", "unlock", "no-pass"}));
    EXPECT_TRUE(validated_.isEmpty());
    EXPECT_EQ(reader_.completed, 4);
}

TEST_F(Dispatch, SamePayloadInFlightIsDroppedAndARepeatReplaysWithinTheWindow)
{
    CardReadDispatch dispatch = make();
    gate_.emplace();
    bool firstDone = false;
    auto first = [&]() -> QCoro::Task<> {
        co_await dispatch.handleCardRead("pass-1");
        firstDone = true;
    };
    auto running = first();
    runTask(dispatch.handleCardRead("pass-1")); // in flight: nothing at all
    EXPECT_EQ(validated_, QStringList({"pass-1"}));
    EXPECT_EQ(reader_.completed, 0);
    gate_->complete();
    runTask(std::move(running));
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(reader_.played, QStringList({"success"}));
    gate_.reset();

    clock_.advance(10'000);
    runTask(dispatch.handleCardRead("pass-1"));
    EXPECT_EQ(validated_.size(), 1);
    EXPECT_EQ(shell_.repeatAges, std::vector<qint64>({10'000}));
    EXPECT_EQ(reader_.played, QStringList({"success", "repeat-success"}));

    clock_.advance(21'000); // 31 s after the answer
    runTask(dispatch.handleCardRead("pass-1"));
    EXPECT_EQ(validated_.size(), 2);
    EXPECT_EQ(shell_.dialogs, QStringList({"result:pass-1", "repeat:pass-1", "result:pass-1"}));
}

TEST_F(Dispatch, NotFoundAndDatabaseErrorsAreNotRemembered)
{
    CardReadDispatch dispatch = make();
    next_ = PassValidationResult{};
    next_.rejectionReason = PassRejectionReason::passNotFound;
    runTask(dispatch.handleCardRead("x"));
    runTask(dispatch.handleCardRead("x"));
    next_ = found(false);
    next_.rejectionReason = PassRejectionReason::databaseError;
    runTask(dispatch.handleCardRead("x"));
    runTask(dispatch.handleCardRead("x"));
    EXPECT_EQ(validated_.size(), 4);
    preferences_->setNow("repeat_tap_window_seconds", PreferenceValue(qint64(15)));
    next_ = found(false);
    runTask(dispatch.handleCardRead("y"));
    clock_.advance(14'000);
    runTask(dispatch.handleCardRead("y"));
    EXPECT_EQ(reader_.played.last(), "repeat-warning");
    EXPECT_EQ(validated_.size(), 5);
}

TEST_F(Dispatch, RepeatedFailuresShowTheCountAndRefreshTheTokenAtMostOnceAMinute)
{
    CardReadDispatch dispatch = make();
    fails_ = true;
    for (int i = 0; i < 3; ++i) {
        runTask(dispatch.handleCardRead("bad"));
    }
    EXPECT_EQ(shell_.toastDurations, std::vector<qint64>({4'000, 4'000, 10'000}));
    EXPECT_TRUE(shell_.toasts.last().startsWith("Pass check failed 3 times in a row"));
    EXPECT_EQ(shell_.refreshes, 1);
    EXPECT_FALSE(dispatch.repeatGuard().isInFlight("bad"));
    EXPECT_EQ(reader_.completed, 3);

    clock_.advance(30'000);
    runTask(dispatch.handleCardRead("bad"));
    EXPECT_TRUE(shell_.toasts.last().startsWith("Pass check failed 4 times"));
    EXPECT_EQ(shell_.refreshes, 1);
    clock_.advance(31'000); // 61 s after the first refresh
    runTask(dispatch.handleCardRead("bad"));
    EXPECT_EQ(shell_.refreshes, 2);

    fails_ = false;
    runTask(dispatch.handleCardRead("good"));
    EXPECT_EQ(dispatch.consecutiveScanErrors(), 0);
}

namespace {

struct FakeNotifier : ScanNotifier {
    struct Shown {
        int id;
        QString title;
        QString body;
        std::optional<ToastAudio> audio;
    };
    std::vector<Shown> shown;
    int failures = 0;

    QCoro::Task<> show(int id, QString title, QString body, std::optional<ToastAudio> audio) override
    {
        shown.push_back({id, title, body, audio});
        if (failures-- > 0) {
            throw std::runtime_error("toast refused");
        }
        co_return;
    }
};

} // namespace

TEST(ValidationNotification, SoundsTitlesAndOneFallback)
{
    auto preferences = std::make_shared<MemoryPreferences>();
    preferences->setNow("invalidPassSound", PreferenceValue(QString("none")));
    FakeNotifier notifier;
    auto fixedId = [] { return 41; };
    runTask(showValidationNotification(true, true, "ok", nullptr, preferences, &notifier, fixedId));
    runTask(showValidationNotification(true, false, "Pass expired", nullptr, preferences, &notifier, fixedId));
    runTask(showValidationNotification(false, true, "off", nullptr, preferences, &notifier, fixedId));
    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[0].title, "Pass Valid");
    EXPECT_EQ(notifier.shown[0].audio, (ToastAudio{"ms-winsoundevent:Notification.Reminder", false}));
    EXPECT_EQ(notifier.shown[1].title, "Invalid Pass");
    EXPECT_TRUE(notifier.shown[1].audio->silent);

    notifier.shown.clear();
    notifier.failures = 2;
    runTask(showValidationNotification(true, true, "ok", nullptr, preferences, &notifier, fixedId));
    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[1].id, 42);
    EXPECT_FALSE(notifier.shown[1].audio);
}
