#include "reader_state_fixture.h"

#include "app/services/reader/nfc_wallet_read.h"

#include <QSignalSpy>

namespace merovin::test {
namespace {

using ReaderState = ReaderStateFixture;

// A made-up P-256 key: the tool takes it as it is.
const QString kReaderKeyPem = QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n"
                                             "MHcCAQEEIMVn0AcmJ+kE2uWVy/POaCp/QEqXqzaZ88kzH1U0Z9tQoAoGCCqGSM49\n"
                                             "AwEHoUQDQgAEIoTg2rEqH6+o0JyZcLShn+EYnUbDqxrlk/LzMn2V6iHt/Re5n40d\n"
                                             "w0+psLU43SsvgPRihuuP8sjKHIQenZ4GUw==\n"
                                             "-----END EC PRIVATE KEY-----\n");

TEST_F(ReaderState, ConnectsToTheFirstReaderAndHandsATapOnceDroppingARepeatWithinTwoSeconds)
{
    writeScenario(R"({"idleReadMs": 100,
        "readers": ["ACS ACR1552 1S CL Reader SAM 0", "ACS ACR1552 1S CL Reader PICC 0"],
        "reads": [{"delayMs": 200, "reply": {"status": "ok", "walletType": "apple", "payload": "pass-0001"}},
                  {"reply": {"status": "ok", "walletType": "apple", "payload": "pass-0001"}},
                  {"delayMs": 400, "reply": {"status": "ok", "walletType": "apple", "payload": "pass-0001"}}]})");
    QSignalSpy changes(holder_.get(), &CardReaderProvider::changed);
    startAndConnect();
    EXPECT_EQ(holder_->readerIdentifier(), QStringLiteral("ACS ACR1552 1S CL Reader PICC 0"));
    EXPECT_EQ(holder_->readerDisplayName(), QStringLiteral("ACS ACR1552 1S CL Reader — Contactless (PICC)"));
    EXPECT_TRUE(holder_->nativeVasMode());
    EXPECT_GE(changes.count(), 1);
    // The connection feedback reached the tool before the first read.
    const QString tool = toolLog();
    EXPECT_TRUE(tool.contains(QStringLiteral("led state 2"))) << tool.toStdString();

    ASSERT_TRUE(pumpUntil([this] { return !reads_.empty(); }));
    EXPECT_EQ(reads_.front().payload, QStringLiteral("pass-0001"));
    EXPECT_EQ(reads_.front().walletType, QStringLiteral("apple"));
    EXPECT_TRUE(holder_->isProcessingScan());
    holder_->markCardProcessingComplete();

    // The second read comes back 1,500 ms later: dropped. The third, past 2,000 ms, is handed on.
    ASSERT_TRUE(pumpUntil([this] { return reads_.size() >= 2; }, 15'000, 25));
    EXPECT_EQ(reads_.size(), 2u);
    const QString log = mainLog();
    EXPECT_EQ(log.count(QStringLiteral("[Scan] card read (apple) payload_tail=ass-0001")), 2) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("[Reader] connected: ACS ACR1552 1S CL Reader PICC 0")), 1);
    // The payload itself never reaches the bridge log.
    EXPECT_FALSE(bridgeLog().contains(QStringLiteral("pass-0001")));
}

TEST_F(ReaderState, APulledReaderDisconnectsAndTheDetectionPollingReconnects)
{
    writeScenario(R"({"idleReadMs": 100, "reads": [
        {"reply": {"status": "error", "error": "no_reader", "message": "No reader found"}, "repeat": 3}]})");
    startAndConnect();
    const qint64 firstPid = bridge_->currentPid();
    ASSERT_TRUE(pumpUntil([this] { return !holder_->isConnected(); }, 15'000, 50)) << mainLog().toStdString();
    EXPECT_FALSE(holder_->isPolling());
    EXPECT_TRUE(holder_->readerIdentifier().isEmpty());
    EXPECT_TRUE(mainLog().contains(QStringLiteral("[Reader] disconnected")));

    writeScenario(R"({"idleReadMs": 100})"); // the reader is back
    ASSERT_TRUE(pumpUntil([this] { return holder_->isConnected() && holder_->isPolling(); }, 20'000, 50))
        << mainLog().toStdString();
    EXPECT_NE(bridge_->currentPid(), firstPid);
    EXPECT_EQ(mainLog().count(QStringLiteral("[Reader] connected: ")), 2);
}

TEST_F(ReaderState, AGoogleReadGivesTheNdefPassIdAndAForeignCollectorsRecordRaisesTheNotice)
{
    account_.inputs.collectorId = QStringLiteral("42");
    account_.inputs.privateKeyHex = QString(64, QLatin1Char('1'));
    writeScenario(R"({"idleReadMs": 100, "reads": [
        {"delayMs": 100, "reply": {"status": "ok", "walletType": "google", "payload": "raw",
            "records": [{"collectorId": 7, "items": [{"serviceType": "x", "payload": "0102"}]},
                        {"collectorId": 42, "items": [{"serviceType": "ndef", "payload": "D101046E01414243"}]}]}},
        {"delayMs": 100, "reply": {"status": "ok", "walletType": "android", "payload": "raw",
            "records": [{"collectorId": 99, "items": [{"serviceType": "x", "payload": "0102"}]}]}}]})");
    QSignalSpy notices(&readerScanNotices(), &ReaderScanNotices::raised);
    startAndConnect();
    EXPECT_TRUE(holder_->vasFullyConfigured()) << mainLog().toStdString();
    ASSERT_TRUE(pumpUntil([this] { return !reads_.empty(); }));
    EXPECT_EQ(reads_.front().payload, QStringLiteral("ABC"));
    EXPECT_EQ(reads_.front().walletType, QStringLiteral("google"));
    holder_->markCardProcessingComplete();

    ASSERT_TRUE(pumpUntil([&] { return notices.count() > 0; }));
    EXPECT_EQ(notices.first().at(0).value<ReaderScanNotice>(), ReaderScanNotice::googleReadWithoutPassId);
    EXPECT_EQ(reads_.size(), 1u);
    EXPECT_TRUE(mainLog().contains(QStringLiteral(
        "[Scan] google read without pass id (records=1, collectorIds=[99], serviceTypes=[x], first32=0102)")));
    // Provisioned once: the key was encrypted by the tool and written; no key digits in any log.
    EXPECT_TRUE(mainLog().contains(QStringLiteral("[Config] Google Smart Tap: LTPK set OK (collectorId=42)")));
    EXPECT_EQ(preferences_->getInt(ACSVasService::kLtpkNvmWriteCountKey), 1);
    EXPECT_FALSE(mainLog().contains(QString(64, QLatin1Char('1'))));
    EXPECT_FALSE(bridgeLog().contains(QString(64, QLatin1Char('1'))));
}

TEST_F(ReaderState, TheWatchdogRestartsADeafToolAndHandsTheNewOneTheKey)
{
    writeScenario(R"({"reads": [{"hang": true}]})");
    account_.inputs.privateKeyPem = kReaderKeyPem;
    startAndConnect();
    const int generation = bridge_->generation();
    pumpFor(125'000, 250);
    // Done once the new tool is up and the holder polls again: a restart still settling would outlive the test.
    ASSERT_TRUE(pumpUntil([&] {
        return bridge_->generation() > generation && bridge_->isInitialized() && !bridge_->isRestarting() &&
               holder_->isPolling();
    })) << mainLog().toStdString();
    const QString log = mainLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[Reader] WATCHDOG fired — no CLI response for "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[Reader] restart reason=watchdog: no read_pass response for ")));
    EXPECT_GE(toolLog().count(QStringLiteral("configure_apple -> ok")), 2) << toolLog().toStdString();
}

// The holder disposed (false) or destroyed (true) while the watchdog's restart runs: the tool still comes back
// on its own, and the holder's restart path ends there without touching the holder, the tool or the clock.
class ReaderStateEndedMidRestart : public ReaderStateFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderStateEndedMidRestart, TheRestartPathStopsAndNoWaitOutlivesTheHolder)
{
    const bool destroyed = GetParam();
    writeScenario(R"({"reads": [{"hang": true}]})");
    startAndConnect();
    const int generation = bridge_->generation();
    ASSERT_TRUE(pumpUntil([this] { return bridge_->isRestarting(); }, 15'000, 250)) << mainLog().toStdString();
    const auto configured = [this] { return mainLog().count(QStringLiteral("[Config] VAS reconfiguration complete")); };
    const int configuredBefore = configured();

    if (destroyed) {
        holder_.reset();
    } else {
        holder_->dispose();
    }
    EXPECT_EQ(clock_.pendingTimers(), 0);

    // Past the restart and well past the holder's retry and reconnect waits.
    ASSERT_TRUE(pumpUntil([&] {
        return bridge_->generation() > generation && bridge_->isInitialized() && !bridge_->isRestarting();
    })) << bridgeLog().toStdString();
    pumpFor(10'000, 100);
    EXPECT_EQ(clock_.pendingTimers(), 0);
    EXPECT_EQ(configured(), configuredBefore) << mainLog().toStdString();
    EXPECT_EQ(mainLog().count(QStringLiteral("[Reader] connected: ")), 1);
    if (!destroyed) {
        EXPECT_FALSE(holder_->isPolling());
    }
}

INSTANTIATE_TEST_SUITE_P(DisposedOrDestroyed, ReaderStateEndedMidRestart, ::testing::Bool());

TEST_F(ReaderState, ARestartIsVetoedWhileAScanIsProcessed)
{
    writeScenario(R"({"idleReadMs": 100, "reads": [
        {"delayMs": 100, "reply": {"status": "ok", "walletType": "apple", "payload": "pass-0002"}}]})");
    startAndConnect();
    ASSERT_TRUE(pumpUntil([this] { return !reads_.empty(); }));
    ASSERT_TRUE(bridge_->scanVeto);
    EXPECT_EQ(bridge_->scanVeto(), QStringLiteral("a scan result is being processed"));
    holder_->markCardProcessingComplete();
    const auto quiet = bridge_->scanVeto();
    ASSERT_TRUE(quiet.has_value());
    EXPECT_TRUE(quiet->startsWith(QStringLiteral("last scan "))) << quiet->toStdString();
    pumpFor(16'000, 100);
    EXPECT_FALSE(bridge_->scanVeto().has_value());
}

struct UnparsableKey {
    const char* name;
    const char* pem;
    const char* hex;
};

class ReaderStateWithUnparsableKey : public ReaderStateFixture, public ::testing::WithParamInterface<UnparsableKey> {};

// A reader key that does not parse goes to the tool as the account has it; the tool refuses it and the
// holder reads on.
TEST_P(ReaderStateWithUnparsableKey, TheToolRefusesTheKeyAndReadingGoesOn)
{
    writeScenario(R"({"idleReadMs": 100,
        "commands": {"configure_apple": [{"reply": {"status": "error", "error": "invalid_key"}}]},
        "reads": [{"delayMs": 300, "reply": {"status": "ok", "walletType": "apple", "payload": "pass-0003"}}]})");
    account_.inputs.privateKeyPem = QString::fromLatin1(GetParam().pem);
    if (GetParam().hex != nullptr) {
        account_.inputs.privateKeyHex = QString::fromLatin1(GetParam().hex);
    }
    account_.inputs.collectorId = QStringLiteral("42");
    startAndConnect();
    ASSERT_TRUE(pumpUntil([this] { return !reads_.empty(); })) << mainLog().toStdString();
    EXPECT_EQ(reads_.front().payload, QStringLiteral("pass-0003"));
    EXPECT_TRUE(toolLog().contains(QStringLiteral("configure_apple -> error"))) << toolLog().toStdString();
    EXPECT_TRUE(holder_->isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReaderStateWithUnparsableKey,
    ::testing::Values(
        UnparsableKey{"BadBody", "-----BEGIN EC PRIVATE KEY-----\n%%not base64%%\n-----END EC PRIVATE KEY-----\n",
                      nullptr},
        UnparsableKey{"EmptyBody", "-----BEGIN EC PRIVATE KEY-----\n-----END EC PRIVATE KEY-----\n", nullptr},
        UnparsableKey{"BadBodyWithAGoodHex", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n",
                      "c567d0072627e904dae595cbf3ce682a7f404a97ab3699f3c9331f553467db50"}),
    [](const ::testing::TestParamInfo<UnparsableKey>& info) { return std::string(info.param.name); });

// Signing out while the tool takes the reader key: the holder's configuration unwinds and nothing of it is
// left running.
TEST_F(ReaderState, DisposingWhileTheKeyIsConfiguredEndsTheConfiguration)
{
    writeScenario(R"({"idleReadMs": 100, "commands": {"configure_apple": [{"hang": true}]}})");
    account_.inputs.privateKeyPem = kReaderKeyPem;
    holder_->startReading([this](const QString& payload, const std::optional<QString>& walletType) {
        reads_.push_back({payload, walletType});
    });
    ASSERT_TRUE(pumpUntil([this] { return toolLog().contains(QStringLiteral("configure_apple: hangs")); }))
        << toolLog().toStdString();
    holder_->dispose();
    EXPECT_EQ(clock_.pendingTimers(), 0);
    pumpFor(5'000);
    EXPECT_EQ(clock_.pendingTimers(), 0);
    EXPECT_FALSE(holder_->isPolling());
    EXPECT_FALSE(mainLog().contains(QStringLiteral("VAS reconfiguration complete"))) << mainLog().toStdString();
}

// Signing out once the tool took a good key: the holder ends and nothing of it is left running.
TEST_F(ReaderState, SigningOutWithAGoodKeyEndsReadingCleanly)
{
    account_.inputs.privateKeyPem = kReaderKeyPem;
    account_.inputs.collectorId = QStringLiteral("42");
    startAndConnect();
    ASSERT_TRUE(pumpUntil([this] { return toolLog().contains(QStringLiteral("configure_apple -> ok")); }))
        << toolLog().toStdString();
    holder_->dispose();
    pumpFor(5'000);
    EXPECT_EQ(clock_.pendingTimers(), 0);
    EXPECT_FALSE(holder_->isPolling());
    holder_.reset();
    pumpFor(1'000);
}

TEST_F(ReaderState, DisposeLeavesNoProcessAndNoTimerBehind)
{
    startAndConnect();
    EXPECT_GT(clock_.pendingTimers(), 0);
    holder_->dispose();
    EXPECT_EQ(clock_.pendingTimers(), 0); // the loop's sleep included
    pumpFor(5'000);
    EXPECT_EQ(clock_.pendingTimers(), 0);
    EXPECT_FALSE(holder_->isPolling());
    EXPECT_TRUE(holder_->hintsClosed());
    EXPECT_FALSE(ACSVasService::onFullReconfigure);
    EXPECT_FALSE(bridge_->scanVeto);

    bool done = false;
    auto finish = [](KestruneCliBridge* bridge, bool* flag) -> QCoro::Task<> {
        co_await bridge->dispose();
        *flag = true;
    };
    finish(bridge_.get(), &done);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(bridge_->startedPids().isEmpty());
    EXPECT_FALSE(bridge_->isInitialized());
}

} // namespace
} // namespace merovin::test
