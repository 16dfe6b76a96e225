#include "app/models/apple_slot_plan.h"
#include "app/models/reader_names.h"
#include "app/models/restart_policy.h"
#include "app/models/suspend_detector.h"
#include "app/providers/card_reader/terminal_config_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TemplateRecord templateNamed(const char* id, const char* name = nullptr)
{
    TemplateRecord record;
    record.set("id", id);
    if (name) {
        record.set("name", name);
    }
    return record;
}

struct SlotCase {
    const char* what;
    QStringList priority;
    QStringList order;
    QStringList slotIds;
    QStringList skipped;
};

TEST(AppleSlotPlan, TemplatesTakeTheSlotsInPriorityThenReaderOrder)
{
    const TemplateList abc{templateNamed("A"), templateNamed("B"), templateNamed("C")};
    const SlotCase cases[] = {
        {"list order", {}, {}, {"A", "B"}, {"C"}},
        {"active ids led by the default", {"C", "A"}, {}, {"C", "A"}, {"B"}},
        {"default then reader order", {"C"}, {"B"}, {"C", "B"}, {"A"}},
        {"repeats and deleted ids change nothing", {}, {"B", "X", "B", "A"}, {"B", "A"}, {"C"}},
    };
    for (const SlotCase& c : cases) {
        const AppleSlotPlan plan = planAppleSlots(c.priority, c.order, abc);
        EXPECT_EQ(plan.slotIds, c.slotIds) << c.what;
        EXPECT_EQ(plan.skipped, c.skipped) << c.what;
    }
    EXPECT_EQ(planAppleSlots({}, {}, {}), AppleSlotPlan());
    TemplateRecord withoutId;
    withoutId.set("name", "no id");
    EXPECT_EQ(planAppleSlots({}, {}, {withoutId, templateNamed("A")}).slotIds, QStringList{"A"});
}

TEST(AppleSlotPlan, EqualPlansHashAlikeAndSwappedSlotsDiffer)
{
    const AppleSlotPlan plan{{"A", "B"}, {"C"}};
    const AppleSlotPlan same{{"A", "B"}, {"C"}};
    const AppleSlotPlan swapped{{"B", "A"}, {"C"}};
    EXPECT_EQ(plan, same);
    EXPECT_EQ(qHash(plan), qHash(same));
    EXPECT_NE(plan, swapped);
}

TEST(ApplePassTypeIds, SlotsNameTheAccountAndFallBackToTheSample)
{
    const auto two = applePassTypeIds({{"t1", "t2"}, {}}, QStringLiteral("acct"));
    EXPECT_EQ(two.slot1, QStringLiteral("pass.acct.t1"));
    EXPECT_EQ(two.slot2, QStringLiteral("pass.acct.t2"));
    const auto one = applePassTypeIds({{"t1"}, {}}, QStringLiteral("acct"));
    EXPECT_FALSE(one.slot2.has_value());
    EXPECT_EQ(applePassTypeIds({{"t1"}, {}}, std::nullopt).slot1, samplePassTypeIdentifier());
    EXPECT_TRUE(samplePassTypeIdentifier().startsWith(QStringLiteral("pass.")));
}

TEST(ReaderKeys, TheReaderKeyWinsOverTheUserDocument)
{
    ReaderAccountInputs inputs;
    inputs.privateKeyPem = QStringLiteral("doc-pem");
    inputs.keyVersion = 3;
    EXPECT_EQ(inputs.pem(), QStringLiteral("doc-pem"));
    inputs.readerKey = NfcReaderKey{QStringLiteral("api-pem"), std::nullopt, 2};
    EXPECT_EQ(inputs.pem(), QStringLiteral("api-pem"));
    EXPECT_EQ(inputs.smartTapKeyVersion(), 2);
    inputs.readerKey = NfcReaderKey{std::nullopt, QStringLiteral("abcd"), std::nullopt};
    EXPECT_EQ(inputs.pem(), QStringLiteral("doc-pem"));
    EXPECT_EQ(inputs.hex(), QStringLiteral("abcd"));
    EXPECT_EQ(inputs.smartTapKeyVersion(), 3);
}

TEST(ReaderConfig, FingerprintIssueAndCollectorId)
{
    ReaderAccountInputs inputs;
    inputs.effectiveAccountId = QStringLiteral("acct");
    const QString base = configFingerprint(inputs, {{"A"}, {}});
    EXPECT_EQ(base.size(), 64);
    EXPECT_EQ(base, configFingerprint(inputs, {{"A"}, {"B"}})) << "skipped templates are not part of it";
    EXPECT_NE(base, configFingerprint(inputs, {{"B"}, {}}));
    inputs.collectorId = QStringLiteral("42");
    EXPECT_NE(base, configFingerprint(inputs, {{"A"}, {}}));

    ReaderAccountInputs member;
    member.collaborator = true;
    EXPECT_EQ(readerConfigIssueOf(member), ReaderConfigIssue::keysUnavailableForMember);
    member.collectorId = QStringLiteral("1");
    EXPECT_FALSE(readerConfigIssueOf(member).has_value());

    EXPECT_EQ(positiveCollectorId(QStringLiteral("42")), 42);
    for (const char* bad : {"0", "-5", "abc", ""}) {
        EXPECT_FALSE(positiveCollectorId(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(ReaderNames, DisplayNamesAndSlots)
{
    struct Case {
        const char* name;
        const char* slot;
        const char* display;
    };
    const Case cases[] = {
        {"ACS ACR1552 1S CL Reader PICC 0", "PICC", "ACS ACR1552 1S CL Reader — Contactless (PICC)"},
        {"ACS ACR1552 1S CL Reader SAM 0", "SAM", "ACS ACR1552 1S CL Reader — Secure Access Module (SAM)"},
        {"Vendor Reader SE 1", "SE", "Vendor Reader — Secure Element (SE)"},
        {"ACS ACR122U cl reader (1)", "PICC", "ACS ACR122U cl reader"},
        {"  Some Other Reader  ", "UNKNOWN", "Some Other Reader"},
        {"Generic Reader (2)", "UNKNOWN", "Generic Reader"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyPcscReaderSlot(QString::fromUtf8(c.name)), QString::fromUtf8(c.slot)) << c.name;
        EXPECT_EQ(formatPcscReaderDisplayName(QString::fromUtf8(c.name)), QString::fromUtf8(c.display)) << c.name;
    }
}

TEST(ReaderNames, ListOrderAndAutoConnectChoice)
{
    const auto entry = [](const QString& name) {
        return ReaderEntry{{QStringLiteral("name"), formatPcscReaderDisplayName(name)},
                           {QStringLiteral("slot"), classifyPcscReaderSlot(name)},
                           {QStringLiteral("type"), QStringLiteral("PCSC")}};
    };
    QList<ReaderEntry> entries{
        entry(QStringLiteral("Vendor Reader SE 1")), entry(QStringLiteral("ACS ACR1552 1S CL Reader SAM 0")),
        entry(QStringLiteral("Zeta Reader")), entry(QStringLiteral("ACS ACR1552 1S CL Reader PICC 0"))};
    sortReaderEntries(entries);
    QStringList seenSlots;
    for (const auto& e : entries) {
        seenSlots << e.value(QStringLiteral("slot"));
    }
    EXPECT_EQ(seenSlots, (QStringList{"PICC", "UNKNOWN", "SAM", "SE"}));

    const QStringList listed{QStringLiteral("ACS ACR1552 1S CL Reader SAM 0"),
                             QStringLiteral("ACS ACR1552 1S CL Reader PICC 0")};
    EXPECT_EQ(chooseReader(listed, QString()), listed[1]);
    EXPECT_EQ(chooseReader(listed, QStringLiteral("Gone Reader")), listed[1]);
    EXPECT_EQ(chooseReader(listed, listed[0]), listed[0]);
    EXPECT_EQ(chooseReader({QStringLiteral("Foo"), QStringLiteral("ACR Bar")}, QString()), QStringLiteral("ACR Bar"));
    EXPECT_EQ(chooseReader({QStringLiteral("Foo")}, QString()), QStringLiteral("Foo"));
    EXPECT_FALSE(chooseReader({}, QString()).has_value());
}

TEST(ReaderRestartPolicy, VetoFocusResumeAndPing)
{
    const ReaderRestartPolicy policy;
    const qint64 now = 1'000'000;
    EXPECT_EQ(policy.veto(true, std::nullopt, now), QStringLiteral("a scan result is being processed"));
    EXPECT_EQ(policy.veto(false, now - 10'000, now), QStringLiteral("last scan 10s ago (< 15s)"));
    EXPECT_EQ(policy.veto(false, now - 4'000, now), QStringLiteral("last scan 4000ms ago (< 15s)"));
    EXPECT_FALSE(policy.veto(false, now - 16'000, now).has_value());

    EXPECT_EQ(policy.onFocus(false, false, false, now - 2'500, std::nullopt, now).toString(),
              QStringLiteral("skip: self-raised window (2500ms after the app brought itself forward)"));
    EXPECT_EQ(policy.onFocus(false, false, false, now - 4'000, std::nullopt, now).action, RestartAction::ping);
    EXPECT_EQ(policy.onFocus(true, false, true, std::nullopt, std::nullopt, now).reason,
              QStringLiteral("restart already in progress"));

    const qint64 suspended = 45 * 60'000;
    EXPECT_EQ(policy.onResume(std::nullopt, now * 10, suspended).toString(),
              QStringLiteral("ping: resume after 45min suspend"));
    EXPECT_EQ(policy.onResume(now * 10 - 1000, now * 10, suspended).action, RestartAction::skip);
    EXPECT_EQ(policy.afterPing(false, std::nullopt, now, false, QStringLiteral("focus")).toString(),
              QStringLiteral("restart: focus: liveness ping unanswered within 2s"));
    EXPECT_EQ(policy.afterPing(false, std::nullopt, now, true, QStringLiteral("focus")).action, RestartAction::skip);
    EXPECT_EQ(policy.afterPing(true, std::nullopt, now, false, QStringLiteral("r")).reason,
              QStringLiteral("r: ping unanswered but a scan result is being processed"));
}

TEST(SuspendDetector, AWallClockJumpBeyondTheTickIsASuspend)
{
    SuspendDetector detector;
    EXPECT_FALSE(detector.observe(0, 1'000'000).has_value());
    EXPECT_FALSE(detector.observe(30'000, 1'030'000).has_value());
    const auto suspended = detector.observe(60'000, 1'030'000 + 30'000 + 45 * 60'000);
    ASSERT_TRUE(suspended.has_value());
    EXPECT_EQ(*suspended, 45 * 60'000);
    EXPECT_FALSE(detector.observe(90'000, 1'000'000).has_value()) << "the wall clock went back";

    const IdleHygienePolicy idle;
    EXPECT_TRUE(idle.isDue(0, std::nullopt, 40 * 60'000));
    EXPECT_FALSE(idle.isDue(0, 30 * 60'000, 40 * 60'000));
    EXPECT_TRUE(idle.isDue(0, 0, 61 * 60'000));
}

} // namespace
} // namespace merovin
