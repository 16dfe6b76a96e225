/*
 * Runs the wedge service on fake preferences, keyboard, foreground window and clock, and checks
 * which characters reach the fake keyboard. Tests write the fakes' fields before a scan, or in a
 * hook during it, and the service sees the change because it holds the same objects. The scan
 * helper must drive the clock, as the pauses between characters pass only when fake time moves.
 * The log line is tested apart, without the fixture.
 */
#include "app/log/log_categories.h"
#include "app/services/wedge/keyboard_wedge_service.h"
#include "app/services/wedge/wedge_log_line.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_foreground_window.h"
#include "platform/os/fakes/fake_keyboard_injector.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

class KeyboardWedgeTest : public ::testing::Test {
protected:
    // Every test starts with the switch on, because a missing preference counts as off.
    void SetUp() override { preferences_->setNow(QStringLiteral("keyboard_wedge_enabled"), PreferenceValue(true)); }

    // Runs handleScan to its end, moving the fake clock through the pacing.
    bool scan(const QString& payload, qint64* elapsedMs = nullptr)
    {
        auto task = wedge_.handleScan(payload, QStringLiteral("apple"));
        std::optional<bool> answer;
        // The wrapper stores the answer in a local, so the loop below can see when the coroutine
        // has finished.
        auto done = [&]() -> QCoro::Task<> { answer = co_await std::move(task); };
        auto running = done();
        const qint64 start = clock_.nowMs();
        // Steps of 1 ms keep the measured time exact, and the limit ends the loop for a scan that
        // never answers, which then reads as false.
        for (int i = 0; i < 10'000 && !answer; ++i) {
            clock_.advance(1);
        }
        if (elapsedMs) {
            *elapsedMs = clock_.nowMs() - start;
        }
        return answer.value_or(false);
    }

    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    std::shared_ptr<os::FakeKeyboardInjector> injector_ = std::make_shared<os::FakeKeyboardInjector>();
    std::shared_ptr<os::FakeForegroundWindow> foreground_ = std::make_shared<os::FakeForegroundWindow>();
    FakeClock clock_;
    // Declared last, since its initialiser uses the members above and it must be destroyed before
    // the clock it points to.
    KeyboardWedgeService wedge_{preferences_, injector_, foreground_, &clock_};
};

} // namespace

TEST_F(KeyboardWedgeTest, TypesTheValueAndEnterIntoAnotherProgramWithItsPacing)
{
    qint64 elapsed = 0;
    EXPECT_TRUE(scan(QStringLiteral("PASS-42"), &elapsed));
    EXPECT_EQ(injector_->typed, u"PASS-42\n");
    EXPECT_EQ(injector_->enters, 1);
    // Eight units go out, seven characters and Enter, but only seven pauses pass.
    EXPECT_EQ(elapsed, 7 * KeyboardWedgeService::kPacingMs);
}

TEST_F(KeyboardWedgeTest, NeverTypesIntoItsOwnWindowOrWhenOffStoppedOrEmpty)
{
    foreground_->frontId = foreground_->ownId;
    EXPECT_FALSE(scan(QStringLiteral("PASS-42")));
    foreground_->frontId = 2000;

    preferences_->setNow(QStringLiteral("keyboard_wedge_enabled"), PreferenceValue(false));
    EXPECT_FALSE(scan(QStringLiteral("PASS-42")));
    preferences_->removeNow(QStringLiteral("keyboard_wedge_enabled"));
    EXPECT_FALSE(scan(QStringLiteral("PASS-42")));
    // Switched on again, so that the refusals below come from their own causes.
    preferences_->setNow(QStringLiteral("keyboard_wedge_enabled"), PreferenceValue(true));

    EXPECT_FALSE(scan(QString()));
    wedge_.stop();
    EXPECT_FALSE(scan(QStringLiteral("PASS-42")));
    injector_->isAvailable = false;
    // Lifts the stop, which leaves the missing keyboard as the only reason to refuse.
    wedge_.resume();
    EXPECT_FALSE(scan(QStringLiteral("PASS-42")));
    EXPECT_TRUE(injector_->typed.empty());
}

TEST_F(KeyboardWedgeTest, NoWindowInFrontStillTypes)
{
    foreground_->frontId = std::nullopt;
    EXPECT_TRUE(scan(QStringLiteral("AB")));
    EXPECT_EQ(injector_->typed, u"AB\n");
}

TEST_F(KeyboardWedgeTest, StopsWhenItsOwnWindowComesToTheFrontOrAtSignOut)
{
    // The hook runs once the service has already let the unit through, so "C" is still typed and
    // "D" is the first one held back.
    injector_->beforeUnit = [this](char16_t unit) {
        if (unit == u'C') {
            foreground_->frontId = foreground_->ownId;
        }
    };
    EXPECT_FALSE(scan(QStringLiteral("ABCDEF")));
    EXPECT_EQ(injector_->typed, u"ABC");

    injector_->typed.clear();
    foreground_->frontId = 2000;
    injector_->beforeUnit = [this](char16_t unit) {
        if (unit == u'B') {
            wedge_.stop();
        }
    };
    EXPECT_FALSE(scan(QStringLiteral("ABCDEF")));
    EXPECT_EQ(injector_->typed, u"AB");
}

TEST_F(KeyboardWedgeTest, DroppedUnitsAndSurrogatesGoOn)
{
    // A unit the keyboard loses neither ends the scan nor turns its answer to false.
    injector_->dropUnit = u'X';
    EXPECT_TRUE(scan(QStringLiteral("AXB")));
    EXPECT_EQ(injector_->typed, u"AB\n");
    injector_->typed.clear();
    injector_->dropUnit.reset();
    EXPECT_TRUE(scan(QString::fromUtf8("a😀")));
    // Units are UTF-16: one for "a", two for the emoji's surrogate pair and one for Enter.
    EXPECT_EQ(injector_->typed.size(), 4U);
}

TEST(WedgeLogLineTest, TailIsTheLastEightUnits)
{
    // As the line reaches the main log, behind the wedge's tag.
    const auto wedgeTypingLogLine = [](const QString& walletType, const QString& payload) {
        // Qualified, because the bare name would mean the lambda itself here.
        return mainLogMessage(lcWedge(), merovin::wedgeTypingLogLine(walletType, payload));
    };
    EXPECT_EQ(wedgeTypingLogLine("physical", "ABCDEFGHIJKLMNOPQRST"),
              QStringLiteral("[KeyboardWedge] typing physical payload (len=20, tail=…MNOPQRST)"));
    // Exactly eight units are shown whole, without the ellipsis that marks a cut.
    EXPECT_EQ(wedgeTypingLogLine("apple", "ABCDEFGH"),
              QStringLiteral("[KeyboardWedge] typing apple payload (len=8, tail=ABCDEFGH)"));
    EXPECT_EQ(wedgeTypingLogLine("google", QString::fromUtf8("a😀")),
              QStringLiteral("[KeyboardWedge] typing google payload (len=3, tail=") + QString::fromUtf8("a😀") + ")");
}
