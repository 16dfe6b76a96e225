/*
 * Feeds stderr lines and JSON replies to the diagnostics and compares what comes out: reader
 * events, errors for a waiting command and two hook calls. The fixture collects these in lists and
 * counters, and takeEvents empties its list so that each check sees the news since the previous
 * one. Several rules depend on how many lines came in a row or how much fake time passed, so the
 * order of the steps within a test matters.
 */
#include "app/services/reader/kestrune_cli_diagnostics.h"

#include "platform/async/fakes/fake_clock.h"
#include "platform/json/json.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// The diagnostics alone: lines and replies in, events, failed waits and hook calls out, on a fake clock.
class BridgeDiagnosticsTest : public ::testing::Test {
protected:
    // The two hooks are handed over by address and filled in by the constructor's body, so the
    // diagnostics must look at them when it calls them and not while it is built. Their owner has
    // to keep them alive as long as the diagnostics.
    BridgeDiagnosticsTest()
        : log_(BridgeLog::Options{[this] { return folder_.path(); }, {}, {}}),
          diagnostics_(
              clock_, log_,
              {[this](const CliReaderEvent& event) { events_.push_back(event); },
               [this](const Json& reply) { failedWaits_ << QString::fromStdString(jsonString(reply, "error", "")); },
               &onReaderDisconnected_, &onDriverEscapeUnsupported_})
    {
        onReaderDisconnected_ = [this] { ++disconnects_; };
        onDriverEscapeUnsupported_ = [this](const QString& reader) { escapeReports_ << reader; };
    }

    // The events since the last call, as "kind[, detail][, phone]" with the ATR after a slash.
    QStringList takeEvents()
    {
        QStringList seen;
        for (const CliReaderEvent& event : events_) {
            seen << event.toString() + (event.atr ? QStringLiteral("/") + *event.atr : QString());
        }
        events_.clear();
        return seen;
    }

    // The clock moves after each line, not before it: ten lines at the default step take one
    // second of fake time, and the last step has passed when this returns.
    void stderrLines(const QString& line, int count, qint64 stepMs = 100)
    {
        for (int i = 0; i < count; ++i) {
            diagnostics_.handleStderrLine(line);
            clock_.advance(stepMs);
        }
    }

    // `json` has to be valid, since the parse result is dereferenced without a check.
    void reply(const char* json) { diagnostics_.handleReply(*parseJson(std::string(json))); }

    QTemporaryDir folder_;
    FakeClock clock_;
    BridgeLog log_;
    std::function<void()> onReaderDisconnected_;
    std::function<void(const QString&)> onDriverEscapeUnsupported_;
    KestruneCliDiagnostics diagnostics_;
    std::vector<CliReaderEvent> events_;
    QStringList failedWaits_;
    int disconnects_ = 0;
    QStringList escapeReports_;
};

struct LineCase {
    const char* name;
    const char* line;
    QStringList events;
};

class BridgeDiagnosticsLine : public BridgeDiagnosticsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(BridgeDiagnosticsLine, BecomesItsReaderEvents)
{
    diagnostics_.handleStderrLine(QString::fromUtf8(GetParam().line));
    EXPECT_EQ(takeEvents(), GetParam().events);
    // One line, even a fatal one, must not end a waiting command; that takes a run of ten.
    EXPECT_TRUE(failedWaits_.isEmpty());
}

// The pairs show what decides. The same code 0x8010000B gives an event for a failed connect but
// none for a failed transmit, and comes out in lower case. An Apple callback counts unless it was
// aborted. A Smart Tap attempt counts as a phone for the short ATR, but not for the long one of a
// storage card. A single fatal error stays silent because the alert needs two in a row.
INSTANTIATE_TEST_SUITE_P(
    Lines, BridgeDiagnosticsLine,
    ::testing::Values(
        LineCase{"AFailedConnect",
                 "[CLI] SCardConnect failed: [0x8010000B] sharing violation",
                 {QStringLiteral("CliReaderEvent(connectFailure, 0x8010000b)")}},
        LineCase{"AnotherFailedCall", "[CLI] SCardTransmit failed: [0x8010000B]", {}},
        LineCase{"AnAppleCallback",
                 "[CLI] Apple VAS callback fired in 12ms, result=VasSuccess",
                 {QStringLiteral("CliReaderEvent(applePresence, VasSuccess)")}},
        LineCase{"AnAbortedAppleCallback", "[CLI] Apple VAS callback fired in 12ms, result=VasAborted", {}},
        LineCase{"APhoneStartingSmartTap",
                 "[CLI] ATR: 3B8080018080 trying Google Smart Tap",
                 {QStringLiteral("CliReaderEvent(phoneDetected)/3B8080018080")}},
        LineCase{"AStorageCardStartingSmartTap",
                 "[CLI] ATR: 3B8F8001804F0CA0000003060300030000000068 trying Google Smart Tap",
                 {}},
        LineCase{"TheEndOfARead", "[CLI] Read timings: total=80ms", {QStringLiteral("CliReaderEvent(readEnded)")}},
        LineCase{"AUidFailure",
                 "[CLI] card present (ATR: 3B8A80) but GET UID failed",
                 {QStringLiteral("CliReaderEvent(getUidFailed)/3B8A80")}},
        LineCase{"OneFatalError", "[CLI] SCardListReaders failed: [0x8010001D]", {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A tool that writes huge error lines costs a bounded amount per line: what its lines begin with is still read, the
// rest is neither scanned nor logged.
TEST_F(BridgeDiagnosticsTest, AHugeLineIsReadByItsBeginningAlone)
{
    // The filler follows the part that matters, so cutting the line short must still leave the
    // error code or the ATR readable.
    const QString filler(20 * 1024 * 1024, QLatin1Char('x'));
    const QString connect = QStringLiteral("SCardConnect failed: [0x8010000B] ") + filler;
    const QString phone = QStringLiteral("[CLI] ATR: 3B8F8001 — trying Google Smart Tap ") + filler;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i) {
        stderrLines(connect, 1);
        stderrLines(phone, 1);
    }
    const qint64 elapsedMs = timer.elapsed();
    // Just the first round is compared; how the four repeats are reported is left open here.
    EXPECT_EQ(takeEvents().mid(0, 2), (QStringList{QStringLiteral("CliReaderEvent(connectFailure, 0x8010000b)"),
                                                   QStringLiteral("CliReaderEvent(phoneDetected)/3B8F8001")}));
    // Ten lines of 20 MB each, each looked at in full dozens of times, take seconds.
    EXPECT_LT(elapsedMs, 500);
    QFile file(log_.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Ten lines share this limit, which leaves less than 20,000 bytes for each on average. Logged
    // in full they would take about 200 MB.
    EXPECT_LT(file.size(), 200'000);
}

TEST_F(BridgeDiagnosticsTest, FatalErrorsRaiseTheAlertThenEndTheWaitingCommandAndTellOfTheDisconnectOncePerProcess)
{
    const QString fatal = QStringLiteral("[CLI] SCardGetStatusChange failed: [0x8010001D]");
    // The second fatal line in a row raises the alert, so two lines give exactly one event.
    stderrLines(fatal, 2);
    EXPECT_EQ(takeEvents(), QStringList{QStringLiteral("CliReaderEvent(readerOffline, 0x8010001d)")});

    // Any reply ends the run: nine more count from one again.
    reply(R"({"status":"ok","isPolling":true,"secondsSinceLastSuccess":3})");
    // With the two earlier lines these would make eleven, enough to end a wait had the reply not
    // reset the count.
    stderrLines(fatal, 9);
    EXPECT_TRUE(failedWaits_.isEmpty());
    EXPECT_EQ(disconnects_, 0);

    // The tenth line in a row fails the waiting command with no_reader and calls the disconnect
    // hook.
    stderrLines(fatal, 1);
    EXPECT_EQ(failedWaits_, QStringList{QStringLiteral("no_reader")});
    EXPECT_EQ(disconnects_, 1);
    // The alert stays up: no second offline event.
    EXPECT_TRUE(takeEvents().isEmpty());

    // Ten more lines end a wait again, but the disconnect hook stays quiet until it is rearmed.
    stderrLines(fatal, 10);
    EXPECT_EQ(failedWaits_.size(), 2);
    EXPECT_EQ(disconnects_, 1);
    diagnostics_.rearmDisconnectNotice();
    stderrLines(fatal, 10);
    EXPECT_EQ(disconnects_, 2);

    // A successful read is what lowers the alert. The order is fixed: the end of the read, then
    // the recovery, then the read itself.
    reply(R"({"status":"ok","walletType":"apple","payload":"p"})");
    EXPECT_EQ(takeEvents(), (QStringList{QStringLiteral("CliReaderEvent(readEnded)"),
                                         QStringLiteral("CliReaderEvent(readerRecovered)"),
                                         QStringLiteral("CliReaderEvent(read, apple)")}));
}

TEST_F(BridgeDiagnosticsTest, TheFifthRejectedEscapeNamesTheLastReaderAndAReadClearsTheVerdict)
{
    // An ordinary reply that carries a reader name is enough for the diagnostics to remember it;
    // the rejected lines below name no reader.
    reply(R"({"status":"ok","reader":"ACS ACR1552 1S CL Reader PICC 0"})");
    const QString rejected = QStringLiteral("[CLI] SCardControl failed: [0x00000001]");
    stderrLines(rejected, 4);
    EXPECT_FALSE(diagnostics_.driverEscapeUnsupported());
    stderrLines(rejected, 1);
    EXPECT_TRUE(diagnostics_.driverEscapeUnsupported());
    EXPECT_EQ(escapeReports_, QStringList{QStringLiteral("ACS ACR1552 1S CL Reader PICC 0")});
    // Once the verdict stands, five more rejections must not report the reader a second time.
    stderrLines(rejected, 5);
    EXPECT_EQ(escapeReports_.size(), 1);

    reply(R"({"status":"ok","walletType":"google","payload":"p"})");
    EXPECT_FALSE(diagnostics_.driverEscapeUnsupported());
}

TEST_F(BridgeDiagnosticsTest, APhoneLeftOnTheReaderCountsAsParkedUntilLiftedOrTenMinutesPass)
{
    reply(R"({"status":"error","error":"card_parked","atr":"3B8F80"})");
    EXPECT_TRUE(diagnostics_.isCardParked());
    EXPECT_EQ(takeEvents(), (QStringList{QStringLiteral("CliReaderEvent(readEnded)"),
                                         QStringLiteral("CliReaderEvent(cardParked)/3B8F80")}));
    // 599 seconds are still within the ten minutes. One more second makes exactly 600, and at that
    // point the card no longer counts as parked.
    clock_.advance(599'000);
    EXPECT_TRUE(diagnostics_.isCardParked());
    clock_.advance(1'000);
    EXPECT_FALSE(diagnostics_.isCardParked());

    // The status reply says so too, and a read lifts it.
    reply(R"({"status":"ok","isPolling":true,"secondsSinceLastSuccess":3,"parked":true})");
    EXPECT_TRUE(diagnostics_.isCardParked());
    // Parking learned from a status reply changes the state without an event, unlike the
    // card_parked error above.
    EXPECT_TRUE(takeEvents().isEmpty());
    reply(R"({"status":"ok","walletType":"physical","payload":"08A1B2C3"})");
    EXPECT_FALSE(diagnostics_.isCardParked());
    EXPECT_EQ(takeEvents(), (QStringList{QStringLiteral("CliReaderEvent(readEnded)"),
                                         QStringLiteral("CliReaderEvent(read, physical, phone)")}));
}

} // namespace
} // namespace merovin
