/*
 * Checks how member dates of several stored kinds become a day in a given zone, either as display
 * text or as a QDate.
 */
#include "app/models/compact_member_info.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Value;

namespace {

// A fixed zone keeps the expected days independent of the machine's own setting.
const LocalZone kZagreb = LocalZone::fromId("Europe/Zagreb");

} // namespace

TEST(CompactMemberInfo, CreatedDatesReadTimestampsMillisecondsAndIsoAsWritten)
{
    struct Case {
        const char* name;
        Value value;
        QString expected;
    };
    // The integer is 23:30 UTC on 5 March, which is 00:30 on 6 March in Zagreb. The ISO text for
    // the same instant keeps its written day, the 5th.
    const Case cases[] = {
        {"ISO in UTC keeps its own date", Value("2024-03-05T23:30:00Z"), QStringLiteral("05.03.2024")},
        {"ISO date", Value("2024-03-05"), QStringLiteral("05.03.2024")},
        {"epoch milliseconds in local time", Value(int64_t(1'709'681'400'000)), QStringLiteral("06.03.2024")},
        {"timestamp", Value(firestore::Timestamp::fromMillis(1'709'681'400'000)), QStringLiteral("06.03.2024")},
        {"not a date", Value("soon"), QStringLiteral("-")},
        {"boolean", Value(true), QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatCompactMemberDate(c.value, kZagreb), c.expected);
    }
}

TEST(CompactMemberInfo, OnlyIntegersAboveTenToTheTwelveShowAsDates)
{
    EXPECT_EQ(compactFieldDate(Value(int64_t(1'700'000'000'000)), kZagreb), QDate(2023, 11, 14));
    // The bound is exclusive: exactly 10^12 is still a plain number.
    EXPECT_FALSE(compactFieldDate(Value(int64_t(1'000'000'000'000)), kZagreb));
    EXPECT_FALSE(compactFieldDate(Value(int64_t(999'999'999'999)), kZagreb));
    EXPECT_FALSE(compactFieldDate(Value("1700000000000"), kZagreb));
}
