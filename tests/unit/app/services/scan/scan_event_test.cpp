/*
 * Checks how a stored scan event is read and how wallet events are woven into pages of scans.
 * Reading falls back to defaults for some fields and throws for others, and merging carries a set
 * of seen ids from one page to the next.
 */
#include "app/models/scan_event.h"
#include "app/services/scan/scan_events_service.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

TEST(ScanEventRecord, DefaultsLooseFieldsAndTypedFields)
{
    const ScanEvent bare = ScanEvent::fromFirestore(Map{}, "e1");
    EXPECT_EQ(bare.eventType, "scan");
    EXPECT_EQ(bare.scanTime, 0);
    EXPECT_FALSE(bare.isValid);
    EXPECT_EQ(bare.scanMode, "unknown");
    EXPECT_FALSE(bare.isLoyalty);

    const ScanEvent loose = ScanEvent::fromFirestore(
        Map{{"isLoyalty", "true"}, {"terminalId", 7}, {"payload", Map{{"completed", "true"}, {"reward", 5}}}}, "e2");
    // The text true is not taken for the boolean, yet the number 7 becomes text; neither throws.
    EXPECT_FALSE(loose.isLoyalty);
    EXPECT_EQ(loose.terminalId, QString("7"));
    ASSERT_TRUE(loose.payload);
    EXPECT_FALSE(loose.payload->completed);
    EXPECT_FALSE(loose.payload->reward);

    // These fields are strict: a fraction as time, text as validity or a number as user id throws
    // instead of giving the default.
    EXPECT_THROW(ScanEvent::fromFirestore(Map{{"scanTime", 1.5}}, "e3"), std::runtime_error);
    EXPECT_THROW(ScanEvent::fromFirestore(Map{{"isValid", "yes"}}, "e4"), std::runtime_error);
    EXPECT_THROW(ScanEvent::fromFirestore(Map{{"userId", 3}}, "e5"), std::runtime_error);

    const ScanEvent named = bare.copyWith(std::nullopt, QString("Ana"), std::nullopt);
    EXPECT_EQ(named.memberName, QString("Ana"));
    EXPECT_FALSE(named.memberId);
}

TEST(ScanEventRecord, WalletEventsJoinThePageTheirTimeFallsIn)
{
    auto event = [](const char* id, qint64 time) {
        ScanEvent e;
        e.id = QString::fromLatin1(id);
        e.scanTime = time;
        return e;
    };
    QSet<QString> seen;
    const std::vector<ScanEvent> page = {event("a", 1200), event("b", 1000)};
    const std::vector<ScanEvent> wallet = {event("w1", 1100), event("w2", 900), event("a", 1200)};
    // w1 at 1100 falls between 1200 and 1000, w2 at 900 is older than the page's last event and
    // waits, and the second a is dropped by its id.
    auto merged = ScanEventsService::mergeWalletEvents(page, wallet, seen, false);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].id, "w1");
    // The same seen set goes in again, so w1 is not repeated; w2 at 900 now comes before c at 800.
    merged = ScanEventsService::mergeWalletEvents({event("c", 800)}, wallet, seen, true);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].id, "w2");
}
