/*
 * Pins two rules of staff sessions: which location a check-in is filed under, and which fields are
 * written when a session closes. Both rules take their input as arguments, the current time
 * included, so the expected values are exact.
 */
#include "app/services/staff_sessions/staff_sessions_service.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

namespace {

TEST(StaffSessionsRules, CheckInLocation)
{
    const std::optional<QString> none;
    struct Case {
        const char* name;
        std::optional<QString> deskId, deskName, fallbackId, fallbackName;
        const char* id;
        const char* locationName;
    };
    // Id and name are settled one after the other: a desk id without a name keeps "desk" and gets
    // the placeholder name, it does not borrow "First" from the fallback. An empty desk id counts
    // as absent, and then the desk's name "Front" is dropped with it.
    const Case cases[] = {
        {"the desk's location wins", QStringLiteral("desk"), QStringLiteral("Front"), QStringLiteral("first"),
         QStringLiteral("First"), "desk", "Front"},
        {"desk id without a name", QStringLiteral("desk"), none, QStringLiteral("first"), QStringLiteral("First"),
         "desk", "Unknown Location"},
        {"an empty desk id falls back", QString(), QStringLiteral("Front"), QStringLiteral("first"),
         QStringLiteral("First"), "first", "First"},
        {"no location at all", none, none, none, none, "unknown", "Unknown Location"},
    };
    for (const Case& c : cases) {
        const StaffSessionLocation location = staffCheckInLocation(c.deskId, c.deskName, c.fallbackId, c.fallbackName);
        EXPECT_EQ(location.id.toStdString(), c.id) << c.name;
        EXPECT_EQ(location.name.toStdString(), c.locationName) << c.name;
    }
}

TEST(StaffSessionsRules, ClosingASessionRecordsItsDuration)
{
    const qint64 now = 1'750'000'000'000;
    const Map closed = closedSessionFields(Map{{"loginTime", int64_t(now - 3'600'000)}}, now);
    EXPECT_EQ(closed.find("logoutTime")->asInteger(), now);
    EXPECT_FALSE(closed.find("isActive")->asBool());
    EXPECT_EQ(closed.find("durationMs")->asInteger(), 3'600'000);
    EXPECT_EQ(closed.find("updated")->asInteger(), now);
    EXPECT_EQ(closedSessionFields(Map{}, now).find("durationMs")->asInteger(), 0) << "no loginTime";
    // The loginTime ends in a fraction of .3. Cutting it before the subtraction gives 1501, while
    // cutting the difference 1500.7 would give 1500.
    EXPECT_EQ(closedSessionFields(Map{{"loginTime", double(now - 1500.7)}}, now).find("durationMs")->asInteger(), 1501)
        << "a fractional loginTime is cut to whole milliseconds";
}

} // namespace
