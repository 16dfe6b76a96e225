#include "app/models/phone_read.h"
#include "app/services/reader/cli_commands.h"
#include "app/services/reader/cli_diagnostic_lines.h"
#include "app/services/reader/cli_executable_locator.h"
#include "app/services/reader/cli_fault_watch.h"
#include "app/services/reader/cli_reply_match.h"
#include "app/services/reader/cli_reply_route.h"
#include "app/services/reader/cli_reply_summary.h"
#include "app/services/reader/kestrune_cli_info.h"
#include "app/services/reader/kestrune_cli_result.h"
#include "app/services/reader/scard_code_tally.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

Json parsed(const char* text)
{
    return *parseJson(std::string_view(text));
}

TEST(CliReplyRoute, FollowsTheTableAndNeverTakesAReadForALedAnswer)
{
    const std::optional<QString> none;
    const auto readPass = std::optional<QString>(QStringLiteral("read_pass"));
    const auto getStatus = std::optional<QString>(QStringLiteral("get_status"));
    const Json status = parsed(R"({"status":"ok","secondsSinceLastSuccess":3,"isPolling":true})");
    const Json ack = parsed(R"({"status":"ok","message":"Aborted","walletType":null})");
    const Json plainOk = parsed(R"({"status":"ok"})");
    const Json read = parsed(R"({"status":"ok","walletType":"apple","payload":"p"})");
    const Json noCard = parsed(R"({"status":"error","error":"no_card"})");
    struct Case {
        const char* name;
        Json reply;
        std::optional<QString> timedOut;
        bool discard;
        bool led;
        std::optional<QString> inFlight;
        bool probe;
        CliReplyRoute route;
    };
    const Case cases[] = {
        {"status for a probe", status, none, false, false, readPass, true, CliReplyRoute::probe},
        {"status after its probe", status, none, false, false, readPass, false, CliReplyRoute::lateStatus},
        {"status of a timed-out get_status", status, getStatus, true, false, getStatus, false, CliReplyRoute::discard},
        {"status answering get_status", status, none, false, false, getStatus, true, CliReplyRoute::pending},
        {"abort ack", ack, none, true, true, readPass, false, CliReplyRoute::abortAck},
        {"ack with a payload is a reply", parsed(R"({"status":"ok","message":"Aborted","payload":"x"})"), none, false,
         false, readPass, false, CliReplyRoute::pending},
        {"status with a wallet type is a reply",
         parsed(R"({"status":"ok","secondsSinceLastSuccess":1,"isPolling":true,"walletType":"apple","payload":"p"})"),
         none, false, false, readPass, true, CliReplyRoute::pending},
        {"late reply of a timed-out read", read, readPass, true, false, readPass, false, CliReplyRoute::discard},
        {"led answer", plainOk, none, false, true, readPass, false, CliReplyRoute::fireAndForget},
        {"a read is never a led answer", read, none, false, true, readPass, false, CliReplyRoute::pending},
        {"a read code is never a led answer", noCard, none, false, true, readPass, false, CliReplyRoute::pending},
        {"a led answer is not the late read", plainOk, readPass, true, true, readPass, false,
         CliReplyRoute::fireAndForget},
        {"plain reply", plainOk, none, false, false, readPass, false, CliReplyRoute::pending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeCliReply(c.reply, c.timedOut, c.discard, c.led, c.inFlight, c.probe), c.route) << c.name;
    }
}

TEST(CliReplyMatch, AReplyThatCannotAnswerItsCommandIsOutOfStep)
{
    struct Case {
        const char* command;
        const char* reply;
        bool outOfStep;
    };
    const Case cases[] = {
        {"read_pass", R"({"status":"ok","walletType":"apple","payload":"p"})", false},
        {"read_pass", R"({"status":"ok","walletType":"google","records":[]})", false},
        {"read_pass", R"({"status":"error","error":"no_reader"})", false},
        {"read_pass", R"({"status":"ok","error":"timeout"})", false},
        {"read_pass", R"({"status":"error","error":"reader_busy","retryAfterMs":300})", false},
        {"read_pass", R"({"status":"ok","uptimeHours":1.5,"memoryMB":12})", true},
        {"read_pass", R"({"status":"ok"})", true},
        {"read_pass", R"({"status":"ok","readers":["PICC 0"]})", true},
        {"read_pass", R"({"status":"error","error":"timeout","readers":[]})", true},
        {"list_readers", R"({"status":"ok","readers":["PICC 0"]})", false},
        {"list_readers", R"({"status":"ok"})", true},
        {"list_readers", R"({"status":"error","error":"no_reader"})", false},
        {"list_readers", R"({"status":"ok","walletType":"apple","payload":"p"})", true},
        {"list_readers", R"({"status":"error","error":"timeout","message":"No card presented"})", true},
        {"configure_apple", R"({"status":"error","error":"reader_busy"})", false},
        {"configure_apple", R"({"status":"ok"})", false},
        {"configure_apple", R"({"status":"error","error":"invalid_command","message":"bad key"})", false},
        {"configure_apple", R"({"status":"error","error":"no_card"})", true},
        {"configure_google", R"({"status":"ok","refreshed":true})", true},
        {"heartbeat", R"({"status":"ok","uptimeHours":2,"ltpkNvmWrites":1,"ltpkNvmSkips":0})", false},
        {"heartbeat", R"({"status":"error","error":"timeout","payload":"x"})", true},
        {"heartbeat", R"({"status":"ok","encryptedLtpk":"AB"})", true},
        {"refresh", R"({"refreshed":false})", false},
        {"refresh", R"({"status":"ok"})", true},
        {"gen_encrypted_ltpk", R"({"status":"ok","encryptedLtpk":"AB"})", false},
        {"gen_encrypted_ltpk", R"({"status":"ok","nvmWrite":true})", true},
        {"get_reader_info", R"({"status":"ok","reader":"PICC 0","firmware":"1.0","supportsEmulation":true})", false},
        {"set_ltpk", R"({"status":"ok","firmware":"1.0"})", true},
        {"ping", R"({"status":"ok","wasRead":false})", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCliReplyOutOfStep(QString::fromLatin1(c.command), parsed(c.reply)), c.outOfStep)
            << c.command << " " << c.reply;
    }
}

TEST(CliFaultWatch, EscapeFailuresFindTheDriverLackingOncePerRunUntilARead)
{
    struct Case {
        const char* name;
        std::vector<qint64> failuresAtSeconds;
        int reportsExpected;
    };
    const Case cases[] = {
        {"five 20 s apart report once", {0, 20, 40, 60, 80}, 1},
        {"a gap of 31 s starts the run again", {0, 20, 51, 71, 91}, 0},
        {"a gap of exactly 30 s keeps the run", {0, 30, 60, 90, 120}, 1},
        {"more failures report nothing more", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
    };
    for (const Case& c : cases) {
        CliFaultWatch watch;
        int reports = 0;
        for (const qint64 at : c.failuresAtSeconds) {
            reports += watch.noteEscapeFailure(at * 1000) ? 1 : 0;
        }
        EXPECT_EQ(reports, c.reportsExpected) << c.name;
        EXPECT_EQ(watch.escapeUnsupported(), c.reportsExpected > 0) << c.name;
    }
    CliFaultWatch watch;
    for (int i = 0; i < 5; ++i) {
        watch.noteEscapeFailure(i * 1000);
    }
    EXPECT_TRUE(watch.noteRead());
    EXPECT_FALSE(watch.escapeUnsupported());
    EXPECT_FALSE(watch.noteRead());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(watch.noteEscapeFailure(10'000 + i * 1000));
    }
    EXPECT_TRUE(watch.noteEscapeFailure(15'000)) << "a later run of five reports again";
}

TEST(CliFaultWatch, FatalErrorsRaiseTheAlertAtTheSecondAndFindTheReaderGoneAtTheTenth)
{
    CliFaultWatch twoClose;
    EXPECT_FALSE(twoClose.noteFatal(0).raisesAlert);
    const CliFaultWatch::FatalStep second = twoClose.noteFatal(5'000);
    EXPECT_TRUE(second.raisesAlert);
    EXPECT_EQ(second.count, 2);
    EXPECT_FALSE(twoClose.noteFatal(6'000).raisesAlert) << "raised once";
    EXPECT_TRUE(twoClose.lowerAlert());
    EXPECT_FALSE(twoClose.lowerAlert());

    CliFaultWatch twoApart;
    twoApart.noteFatal(0);
    const CliFaultWatch::FatalStep late = twoApart.noteFatal(11'000);
    EXPECT_EQ(late.count, 1);
    EXPECT_FALSE(late.raisesAlert);

    CliFaultWatch ten;
    int gone = 0;
    for (int i = 0; i < 10; ++i) {
        gone += ten.noteFatal(i * 100).readerGone ? 1 : 0;
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(ten.noteFatal(1'000).count, 1) << "the run starts again after the tenth";

    CliFaultWatch answered;
    for (int i = 0; i < 9; ++i) {
        answered.noteFatal(i * 100);
    }
    answered.noteReply();
    EXPECT_FALSE(answered.noteFatal(1'000).readerGone) << "a reply in between starts the count again";
}

TEST(PhoneRead, ClassifiesPlainReadsAndStorageCards)
{
    EXPECT_TRUE(isPhoneLikeRead(QStringLiteral("01020304")));
    EXPECT_TRUE(isPhoneLikeRead(QStringLiteral("08:a1:b2:c3")));
    EXPECT_FALSE(isPhoneLikeRead(QStringLiteral("08A1B2C3D4")));
    EXPECT_FALSE(isPhoneLikeRead(QStringLiteral("04A1B2C3")));
    EXPECT_TRUE(isPhoneLikeRead(QStringLiteral("04A1B2C3"), QStringLiteral("3B 80 80 01 01")));

    EXPECT_TRUE(isStorageCardAtr(QStringLiteral("3B 8F 80 01 80 4F 0C A0 00 00 03 06 03 00 01 00 00 00 00 6A")));
    EXPECT_FALSE(isStorageCardAtr(QStringLiteral("3B80800101")));
    EXPECT_FALSE(isStorageCardAtr(QStringLiteral("3B8")));
    EXPECT_FALSE(isStorageCardAtr(QStringLiteral("ZZ")));
    EXPECT_FALSE(historicalBytes(QByteArray::fromHex("3B8F80")).has_value()); // ends before its bytes
}

TEST(KestruneCliResult, ParsesRepliesStrictlyAndClassifiesThem)
{
    const auto phone =
        KestruneCliResult::fromJson(parsed(R"({"status":"ok","walletType":"physical","payload":"01020304"})"));
    EXPECT_TRUE(phone.ok);
    EXPECT_TRUE(phone.isPhone);
    const auto okTimeout = KestruneCliResult::fromJson(parsed(R"({"status":"ok","error":"timeout"})"));
    EXPECT_FALSE(okTimeout.ok);
    EXPECT_EQ(classifyReadPassReply(okTimeout), ReadPassReplyKind::normalPoll);
    const auto busy =
        KestruneCliResult::fromJson(parsed(R"({"status":"error","errorCode":"busy","retryAfterMs":50.7})"));
    EXPECT_EQ(classifyReadPassReply(busy), ReadPassReplyKind::busy);
    EXPECT_EQ(busy.retryAfterMs, 50);
    const auto noReply = KestruneCliResult::fromJson(
        parsed(R"({"status":"error","error":"timeout","message":"Command timed out","noReply":true})"));
    EXPECT_EQ(classifyReadPassReply(noReply), ReadPassReplyKind::noReply);
    EXPECT_EQ(classifyReadPassReply(KestruneCliResult::fromJson(parsed(R"({"status":"error","error":"stuck"})"))),
              ReadPassReplyKind::failure);
    EXPECT_THROW(KestruneCliResult::fromJson(parsed(R"({"status":"ok","payload":5})")), KestruneCliResultError);
    EXPECT_THROW(KestruneCliResult::fromJson(parsed(R"({"status":"ok","timestamp":1.5})")), KestruneCliResultError);

    EXPECT_EQ(readPassResponseMarginMs(3000), 8000);
    EXPECT_EQ(readPassResponseMarginMs(6000), 10000);
    EXPECT_EQ(readPassResponseMarginMs(std::nullopt), 16000);
    EXPECT_EQ(readPassResponseMarginMs(0), 16000);

    const auto info = KestruneCliInfo::fromReady(parsed(R"({"status":"ready","version":"1.2","legacyTiming":"x"})"));
    EXPECT_EQ(info.toString(), QStringLiteral("version=1.2, gitSha=?, legacyTiming=?"));
}

TEST(CliDiagnosticLines, ReadTheToolsStandardError)
{
    EXPECT_EQ(ScardCodeTally::scardCodeIn(QStringLiteral("SCardConnect failed: [0x8010000B]")),
              QStringLiteral("0x8010000b"));
    EXPECT_FALSE(ScardCodeTally::scardCodeIn(QStringLiteral("SCardTransmit failed: [0x00000006]")).has_value());
    EXPECT_TRUE(isCliStderrNoise(QStringLiteral("SCardTransmit failed: [0x00000006]")));
    EXPECT_TRUE(isCliStderrNoise(QStringLiteral("polling...")));
    EXPECT_FALSE(isCliStderrNoise(QStringLiteral("[CLI] Read timings: 40ms")));
    EXPECT_FALSE(keepsCliDiagnosticLine(QStringLiteral("Smart Tap (no card)")));
    EXPECT_EQ(fatalScardCodeIn(QStringLiteral("x 0X8010001D y")), QStringLiteral("0x8010001d"));
    EXPECT_EQ(fatalScardCodeName(QStringLiteral("0x80100017")), QStringLiteral("SCARD_E_READER_UNAVAILABLE"));
    EXPECT_EQ(appleCallbackResultIn(QStringLiteral("Apple VAS callback fired in 35ms, result=VasOK")),
              QStringLiteral("VasOK"));
    EXPECT_EQ(phoneReadEventInLine(QStringLiteral("trying Google Smart Tap")), CliReaderEventKind::phoneDetected);
    EXPECT_FALSE(
        phoneReadEventInLine(QStringLiteral("trying Google Smart Tap ATR: 3B8F8001804F0CA000000306030001000000006A"))
            .has_value());
    EXPECT_EQ(phoneReadEventInLine(QStringLiteral("Google VAS OK: 12")), CliReaderEventKind::readEnded);

    ScardCodeTally tally;
    EXPECT_TRUE(tally.note(QStringLiteral("0x80100069"), 0));
    EXPECT_FALSE(tally.note(QStringLiteral("0x80100069"), 10'000));
    EXPECT_FALSE(tally.note(QStringLiteral("0x8010000b"), 20'000));
    EXPECT_TRUE(tally.note(QStringLiteral("0x80100069"), 30'000));
    EXPECT_EQ(tally.summary(), QStringLiteral("0x80100069×3, 0x8010000b×1"));
}

TEST(CliWireFormat, CommandsKeepTheirOrderAndSummariesKeepSecretsOut)
{
    EXPECT_EQ(toText(configureAppleCommand(QStringLiteral("a"), QStringLiteral("k"), std::nullopt, std::nullopt)),
              R"({"cmd":"configure_apple","passId":"a","privateKey":"k"})");
    EXPECT_EQ(toText(configureAppleCommand(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("b"),
                                           QStringLiteral("l"))),
              R"({"cmd":"configure_apple","passId":"a","privateKey":"k","passId2":"b","privateKey2":"l"})");
    EXPECT_EQ(toText(readPassCommand(5000)), R"({"cmd":"read_pass","timeout":5000})");

    const QString summary = formatCliReplyForLog(
        parsed(R"({"status":"ok","walletType":"apple","payload":"secret-pass","atr":"3B00","encryptedLtpk":"K"})"));
    EXPECT_EQ(summary, QStringLiteral("status=ok walletType=apple payload=<11c>"));
    EXPECT_EQ(formatCliReplyForLog(parsed(R"({"status":"error","error":"card_read_failed","atr":"3B00"})")),
              QStringLiteral("status=error error=card_read_failed atr=3B00"));
    EXPECT_EQ(formatCliReplyForLog(parsed(R"({"encryptedLtpk":"K","other":1})")),
              QStringLiteral("encryptedLtpk, other"));
}

TEST(CliExecutableLocator, LooksOnlyInTheApplicationsFolderOutsideDebugBuilds)
{
    QStringList checks;
    const QString name = cliExecutableName();
    CliExecutableSearch search{QStringLiteral("/app"), QStringLiteral("/cwd"), false,
                               [&](const QString& path) { return path == QStringLiteral("/app/data/") + name; },
                               [&](const QString& line) { checks << line; }};
    EXPECT_EQ(findCliExecutable(search), QStringLiteral("/app/data/") + name);
    EXPECT_EQ(checks.first(), QStringLiteral("Checking: /app/") + name + QStringLiteral(" -> not found"));
    EXPECT_EQ(checks.last(), QStringLiteral("Found CLI at: /app/data/") + name);

    checks.clear();
    search.exists = [&](const QString& path) { return path == QStringLiteral("/cwd/") + name; };
    EXPECT_FALSE(findCliExecutable(search).has_value()); // a program planted in the current folder is never run
    EXPECT_FALSE(checks.join(QLatin1Char('\n')).contains(QStringLiteral("/cwd")));
}

} // namespace
} // namespace merovin
