/*
 * Checks staff sessions and the staff list built around them. Session maps are read strictly, yet
 * closing an open session tolerates values that the reader refuses. For the list, passes are first
 * reduced to one per member, and each of those is then joined with the member's data and an
 * optional open session into an entry. Document snapshots are built in memory, so no database is
 * needed.
 */
#include "app/models/employee_session.h"
#include "app/services/staff_sessions/staff_list_rules.h"
#include "app/services/staff_sessions/staff_sessions_service.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

TEST(EmployeeSessionRead, AcceptsTheStoredTypesAndRefusesOthers)
{
    // The times are stored as integers, but durationMs is accepted here as a double. This valid
    // map is also the base for the wrong-type cases below.
    const Map full{{"memberId", std::string("m1")},   {"loginTime", int64_t(1000)},
                   {"logoutTime", int64_t(4000)},     {"isActive", false},
                   {"locationId", std::string("l1")}, {"locationName", std::string("Front")},
                   {"created", int64_t(1000)},        {"updated", int64_t(4000)},
                   {"durationMs", double(3000)},      {"allTasksCompleted", true}};
    const EmployeeSession read = EmployeeSession::fromMap(full);
    EXPECT_EQ(read.memberId, "m1");
    EXPECT_EQ(read.loginTimeMs, 1000);
    EXPECT_EQ(read.logoutTimeMs, 4000);
    EXPECT_EQ(read.locationName, "Front");

    const EmployeeSession empty = EmployeeSession::fromMap(Map{{"logoutTime", Value()}});
    EXPECT_EQ(empty.loginTimeMs, 0) << "a missing loginTime reads as the epoch";
    EXPECT_FALSE(empty.logoutTimeMs) << "a null logoutTime is none";
    EXPECT_FALSE(empty.isActive);
    EXPECT_FALSE(empty.locationId);

    struct Case {
        const char* field;
        Value value;
    };
    const Case wrong[] = {
        {"loginTime", double(1000.5)}, {"created", std::string("1000")},  {"updated", true},
        {"logoutTime", double(4000)},  {"isActive", std::string("true")}, {"locationId", int64_t(3)},
        {"locationName", true},        {"durationMs", std::string("3")},  {"allTasksCompleted", int64_t(1)},
    };
    // Each round replaces one field of a valid map, so a throw can only come from that field. The
    // stored type decides, not the value: a logoutTime of 4000.0 is refused although it is a whole
    // number.
    for (const Case& c : wrong) {
        Map data = full;
        data.set(c.field, c.value);
        EXPECT_THROW(EmployeeSession::fromMap(data), EmployeeSessionError) << c.field;
    }
}

TEST(EmployeeSessionRead, DurationOfClosedActiveAndAbandonedSessions)
{
    EmployeeSession session;
    session.loginTimeMs = 1000;
    session.logoutTimeMs = 5000;
    // With a logout time the length is 5000 - 1000 = 4000, and the current time of 9000 plays no
    // part.
    EXPECT_EQ(session.sessionDurationMs(9000), 4000);
    session.logoutTimeMs.reset();
    session.isActive = true;
    EXPECT_EQ(session.sessionDurationMs(9000), 8000) << "an open session runs up to now";
    session.isActive = false;
    EXPECT_FALSE(session.sessionDurationMs(9000)) << "closed without a logout time has no length";
}

TEST(StaffSessionsRules, EachOpenSessionIsClosedWithItsOwnDuration)
{
    const qint64 now = 1'750'000'000'000;
    // A float loginTime cannot be read as a session, yet it is still closed.
    const Map sessions[] = {Map{{"loginTime", int64_t(now - 60'000)}}, Map{{"loginTime", double(now - 7'200'000.4)}}};
    EXPECT_EQ(closedSessionFields(sessions[0], now).find("durationMs")->asInteger(), 60'000);
    // The stored login is 1,749,992,799,999.6. Cut to whole milliseconds and subtracted from now
    // it leaves 7,200,001, while rounding the difference of 7,200,000.4 would leave 7,200,000.
    EXPECT_EQ(closedSessionFields(sessions[1], now).find("durationMs")->asInteger(), 7'200'001);
    EXPECT_THROW(EmployeeSession::fromMap(sessions[1]), EmployeeSessionError);
}

firestore::DocumentSnapshot pass(const char* id, Map data)
{
    return firestore::DocumentSnapshot(firestore::ResourcePath({"passes", id}),
                                       firestore::Document{"", std::move(data), std::nullopt, std::nullopt}, {});
}

// Without data the snapshot holds no document, which stands for a member that does not exist.
firestore::DocumentSnapshot member(const char* id, std::optional<Map> data)
{
    std::optional<firestore::Document> document;
    if (data) {
        document = firestore::Document{"", std::move(*data), std::nullopt, std::nullopt};
    }
    return firestore::DocumentSnapshot(firestore::ResourcePath({"members", id}), document, {});
}

TEST(StaffListRules, OneEntryPerMemberFromItsFirstPass)
{
    const Map customFields{{"membershipType", std::string("Manager")}};
    // Passes p2 and p5 have no text member id and are skipped, while p4 and p6 repeat ann and add
    // nothing. What remains is p1 and p3, in the order of the passes.
    const std::vector<firestore::DocumentSnapshot> passes = {
        pass("p1", Map{{"memberId", std::string("ann")}, {"customFields", customFields}}),
        pass("p2", Map{{"memberId", int64_t(7)}}),
        pass("p3", Map{{"memberId", std::string("bob")}}),
        pass("p4", Map{{"memberId", std::string("ann")}}),
        pass("p5", Map{}),
        pass("p6", Map{{"memberId", std::string("ann")}}),
    };
    const std::vector<StaffPass> first = firstStaffPasses(passes);
    // The size is asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].memberId, "ann");
    EXPECT_EQ(first[0].passId, "p1");
    EXPECT_EQ(first[1].passId, "p3");

    EmployeeSession open;
    open.locationName = QStringLiteral("Front");
    // The member data has no name, so the fallback passed last is used, and the membership type
    // comes from the custom fields of the pass. The session goes in by pointer; null means that
    // none is open.
    const EmployeeEntry ann = employeeEntry(first[0], Map{{"email", std::string("a@x")}}, &open, "Unknown");
    EXPECT_EQ(ann.name, "Unknown");
    EXPECT_EQ(ann.membershipType, "Manager");
    EXPECT_TRUE(ann.hasActiveSession);
    EXPECT_EQ(ann.currentLocationName, "Front");
    const EmployeeEntry bob = employeeEntry(first[1], Map{{"name", std::string("Bob")}}, nullptr, "Unknown");
    // The pass p3 carries no custom fields, so the type falls back to "Employee".
    EXPECT_EQ(bob.membershipType, "Employee");
    EXPECT_FALSE(bob.hasActiveSession);
    EXPECT_FALSE(bob.currentLocationId);
}

TEST(StaffListRules, KeepsOnlyExistingMembersOfTheAccountAndGroupsIdsByTen)
{
    // A member counts only if the document exists and its userId equals the account; the two
    // refusals cover another owner and a missing document.
    EXPECT_TRUE(isAccountMember(member("m", Map{{"userId", std::string("acct")}}), "acct"));
    EXPECT_FALSE(isAccountMember(member("m", Map{{"userId", std::string("other")}}), "acct"));
    EXPECT_FALSE(isAccountMember(member("m", std::nullopt), "acct"));

    // With each id set to its index, the groups show both size and order: 23 passes split into 10,
    // 10 and 3, so the second group begins at "10" and the last one holds the remainder.
    std::vector<StaffPass> passes(23);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        passes[i].memberId = QString::number(i);
    }
    const std::vector<QStringList> groups = memberIdGroups(passes);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].front(), "10");
    EXPECT_EQ(groups[2], (QStringList{"20", "21", "22"}));
}

} // namespace
