#include "app/models/presence_signal_tracker.h"
#include "app/models/reader_absence.h"
#include "app/providers/card_reader/phone_read_indicator.h"
#include "app/providers/card_reader_provider.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

constexpr qint64 kT0 = 1'700'000'000'000;

TEST(PresenceSignalTracker, ConnectFailuresTapsRestartAndQuietTimes)
{
    PresenceSignalTracker tracker;
    tracker.noteRead(kT0);
    tracker.noteSignal(PresenceSignal::connectFailure, kT0 + 3'000, QStringLiteral("0x8010000B"));
    EXPECT_TRUE(tracker.signalsSeen().empty()) << "3 s after a read: ignored";
    tracker.noteSignal(PresenceSignal::connectFailure, kT0 + 6'000, QStringLiteral("0x8010000B"));
    EXPECT_EQ(tracker.signalsSeen().size(), 1u);

    PresenceSignalTracker failing;
    for (int i = 0; i < 10; ++i) {
        failing.noteSignal(PresenceSignal::connectFailure, kT0 + i * 1'000,
                           i < 9 ? std::optional<QString>(QStringLiteral("0x1")) : std::nullopt);
    }
    const auto soft = failing.evaluate(kT0 + 10'000, false);
    EXPECT_EQ(soft.action, DeafReaderAction::softRefresh);
    EXPECT_EQ(soft.reason, QStringLiteral("connect failing (0x1 ×9, ? ×1) in 15s with nothing read"));
    EXPECT_EQ(failing.evaluate(kT0 + 10'000, true).action, DeafReaderAction::none) << "a parked card";

    PresenceSignalTracker taps;
    for (qint64 at : {0, 200, 400, 10'000, 10'300}) {
        taps.noteSignal(PresenceSignal::appleCallback, kT0 + at);
    }
    EXPECT_EQ(taps.evaluate(kT0 + 20'000, false).action, DeafReaderAction::none) << "episode younger than 30 s";
    const auto refresh = taps.evaluate(kT0 + 35'000, false);
    EXPECT_EQ(refresh.toString(), QStringLiteral("softRefresh: 2 taps (appleCallback×5) without a read for 35s"));
    taps.noteAction(DeafReaderAction::softRefresh);
    for (qint64 at = 40'000; at <= 120'000; at += 20'000) {
        taps.noteSignal(PresenceSignal::appleCallback, kT0 + at);
    }
    EXPECT_EQ(taps.evaluate(kT0 + 121'000, false).action, DeafReaderAction::restart);
    taps.noteAction(DeafReaderAction::restart);
    EXPECT_EQ(taps.evaluate(kT0 + 125'000, false).action, DeafReaderAction::none);
    taps.noteSignal(PresenceSignal::appleCallback, kT0 + 190'000);
    EXPECT_EQ(taps.episodeStart(), kT0 + 190'000) << "65 s without signals start a new episode";
}

TEST(PhoneReadIndicator, ShowsAfterTheDelayAndEnds)
{
    FakeClock clock;
    PhoneReadIndicator indicator(clock);
    indicator.phoneDetected();
    clock.advance(50);
    indicator.readEnded();
    clock.advance(200);
    EXPECT_FALSE(indicator.value().value()) << "a 50 ms read never shows";
    indicator.phoneDetected();
    clock.advance(100);
    EXPECT_TRUE(indicator.value().value());
    clock.advance(4'000);
    indicator.phoneDetected();
    clock.advance(4'999);
    EXPECT_TRUE(indicator.value().value());
    clock.advance(1);
    EXPECT_FALSE(indicator.value().value()) << "5 s after the last detection";
    indicator.dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ReaderAbsence, ExpectedReadersGoMissingAfterTheGrace)
{
    const qint64 day = 24LL * 3600 * 1000;
    EXPECT_FALSE(readerExpectedHere(false, kT0 - 15 * day, kT0));
    EXPECT_TRUE(readerExpectedHere(false, kT0 - day, kT0));
    ReaderAbsenceTracker tracker;
    EXPECT_FALSE(tracker.update(true, true, kT0));
    EXPECT_EQ(tracker.recheckIn(kT0 + 5'000, true), 15'000);
    EXPECT_TRUE(tracker.update(true, true, kT0 + 20'000));
    EXPECT_FALSE(tracker.update(true, false, kT0 + 20'000));
    EXPECT_FALSE(tracker.update(false, true, kT0 + 21'000));
    EXPECT_FALSE(tracker.missingSince().has_value());
}

// The holder over a bridge whose tool cannot be found: events are handed in directly.
class HolderEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        KestruneCliEnvironment environment;
        environment.applicationFolder = folder_.path();
        environment.currentFolder = folder_.path();
        environment.developmentPaths = false;
        environment.clock = &clock_;
        const QString logs = folder_.path();
        environment.log.folder = [logs] { return logs; };
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        ACSVasService::setBridge(bridge_.get());
        holder_ = std::make_unique<CardReaderProvider>(&clock_, std::make_shared<MemoryPreferences>());
        holder_->startReading([](const QString&, const std::optional<QString>&) {});
        QTest::qWait(20);
    }
    void TearDown() override
    {
        holder_->dispose();
        for (int i = 0; i < 100; ++i) {
            clock_.advance(100);
            QTest::qWait(1);
        }
        holder_.reset();
        ACSVasService::setBridge(nullptr);
        ACSVasService::resetForTesting();
        bridge_.reset();
    }
    void send(CliReaderEventKind kind, std::optional<QString> detail = std::nullopt, bool isPhone = false)
    {
        CliReaderEvent event;
        event.kind = kind;
        event.time = QDateTime::fromMSecsSinceEpoch(clock_.nowMs());
        event.detail = std::move(detail);
        event.isPhone = isPhone;
        emit bridge_->readerEvent(event);
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    std::unique_ptr<CardReaderProvider> holder_;
};

TEST_F(HolderEvents, EventsBecomeThrottledHints)
{
    QSignalSpy hints(holder_.get(), &CardReaderProvider::hintRaised);
    const struct {
        CliReaderEventKind kind;
        std::optional<QString> detail;
        bool isPhone;
        std::optional<ReaderHint> hint;
    } cases[] = {
        {CliReaderEventKind::vasProtocolError, QStringLiteral("apple_error:VasDecryptError"), false,
         ReaderHint::holdPhoneStill},
        {CliReaderEventKind::vasProtocolError, QStringLiteral("apple_error:Other"), false, std::nullopt},
        {CliReaderEventKind::cardReadFailed, std::nullopt, false, ReaderHint::readFailedTryAgain},
        {CliReaderEventKind::cardParked, std::nullopt, false, ReaderHint::cardParked},
        {CliReaderEventKind::userIntervention, std::nullopt, false, ReaderHint::unlockPhoneAndRetry},
        {CliReaderEventKind::read, QStringLiteral("physical"), true, ReaderHint::phoneWithoutPass},
        {CliReaderEventKind::read, QStringLiteral("apple"), false, std::nullopt},
        {CliReaderEventKind::readerOffline, QStringLiteral("0x80100017"), false, ReaderHint::reconnecting},
        {CliReaderEventKind::readerRecovered, std::nullopt, false, ReaderHint::recovered},
    };
    for (const auto& c : cases) {
        hints.clear();
        clock_.advance(3'000); // past the throttle of the same hint
        send(c.kind, c.detail, c.isPhone);
        QTest::qWait(5);
        if (c.hint) {
            ASSERT_EQ(hints.count(), 1) << cliReaderEventKindName(c.kind).toStdString();
            EXPECT_EQ(hints.first().at(0).value<ReaderHint>(), *c.hint);
        } else {
            EXPECT_EQ(hints.count(), 0) << cliReaderEventKindName(c.kind).toStdString();
        }
    }

    hints.clear();
    send(CliReaderEventKind::cardParked);
    clock_.advance(2'000);
    send(CliReaderEventKind::cardParked);
    send(CliReaderEventKind::cardReadFailed);
    QTest::qWait(5);
    EXPECT_EQ(hints.count(), 2) << "the same hint within 3 s once, another hint still";
}

TEST_F(HolderEvents, PhoneDetectionShowsTheIndicator)
{
    send(CliReaderEventKind::phoneDetected);
    QTest::qWait(5);
    clock_.advance(100);
    EXPECT_TRUE(holder_->phoneReadInProgress().value());
    send(CliReaderEventKind::readEnded);
    QTest::qWait(5);
    EXPECT_FALSE(holder_->phoneReadInProgress().value());
}

TEST_F(HolderEvents, DisconnectedFeedbackSendsNothingAndVtapIsRefused)
{
    EXPECT_FALSE(holder_->isConnected());
    EXPECT_TRUE(holder_->readerDisplayName().isEmpty());
    bool done = false;
    auto play = [&]() -> QCoro::Task<> {
        co_await holder_->playBeepForScanResult(false);
        co_await holder_->playRepeatConfirmation(false);
        const bool vtap = co_await holder_->connectToSpecificReader(QStringLiteral("x"), QStringLiteral("VTAP"));
        EXPECT_FALSE(vtap);
        done = true;
    };
    play();
    QTest::qWait(5);
    EXPECT_TRUE(done);
}

} // namespace
} // namespace merovin
