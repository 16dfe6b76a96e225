/*
 * Checks which fields editedPlanFields writes when an edited plan is compared with the plan as it
 * was opened. The table cases start from the same plan, change a copy of it and compare the
 * resulting keys with an expected list. Some fields are left out even when they differ, and a
 * removed optional is written as an explicit null.
 */
#include "app/models/membership_plan_edit.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Builds a new plan on each call, so a case that changes its own plan cannot alter the one it is
// compared with or the start of the next case.
MembershipPlan opened()
{
    MembershipPlan plan;
    plan.id = QStringLiteral("p1");
    plan.name = QStringLiteral("Ten visits");
    plan.type = MembershipType::timeWithQuantity;
    plan.quantity = 10;
    plan.dailyEntranceLimit = 2;
    plan.createdMs = 1000;
    plan.userId = QStringLiteral("owner");
    plan.templateId = QStringLiteral("t1");
    plan.localizedNames = TextMap{{QStringLiteral("en"), QStringLiteral("Ten visits")}};
    return plan;
}

// Takes the keys in the map's iteration order. The result is compared as a vector, so a case must
// list its expected keys in that same order.
std::vector<std::string> keysOf(const firestore::Map& fields)
{
    std::vector<std::string> keys;
    for (const auto& entry : fields) {
        keys.push_back(entry.key);
    }
    return keys;
}

TEST(MembershipPlanEdit, WritesOnlyWhatTheEditChanged)
{
    struct Case {
        const char* what;
        std::function<void(MembershipPlan&)> edit;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"nothing", [](MembershipPlan&) {}, {}},
        {"the name", [](MembershipPlan& p) { p.name = QStringLiteral("Twelve"); }, {"name"}},
        {"the kind, losing the arrivals and the limit",
         [](MembershipPlan& p) {
             p.type = MembershipType::timeOnly;
             p.quantity.reset();
             p.dailyEntranceLimit.reset();
         },
         {"type", "quantity", "dailyEntranceLimit"}},
        {"the owner, age, archive state and template stay the store's",
         [](MembershipPlan& p) {
             p.isActive = false;
             p.createdMs = 5;
             p.userId = QStringLiteral("someone");
             p.templateId = QStringLiteral("t2");
         },
         {}},
        {"a cleared English name keeps the stored names", [](MembershipPlan& p) { p.localizedNames.reset(); }, {}},
        {"the prices",
         [](MembershipPlan& p) {
             p.stripePriceIds =
                 PriceIdsByAccount{{QStringLiteral("acct"), {{QStringLiteral("test"), QStringLiteral("price")}}}};
             p.stripeTestPriceId = QStringLiteral("price");
         },
         {"stripeTestPriceId", "stripePriceIds"}},
    };
    for (const Case& c : cases) {
        MembershipPlan edited = opened();
        c.edit(edited);
        EXPECT_EQ(keysOf(editedPlanFields(opened(), edited)), c.keys) << c.what;
    }
    // The key lists above cannot tell a null from a number, so this looks at the value: quantity
    // goes from 10 to none and must still be in the map.
    MembershipPlan cleared = opened();
    cleared.quantity.reset();
    const firestore::Map fields = editedPlanFields(opened(), cleared);
    // Stops the test when the key is absent, because the next check dereferences the pointer.
    ASSERT_NE(fields.find("quantity"), nullptr);
    EXPECT_TRUE(fields.find("quantity")->isNull()) << "a removed arrival count is written as null";
}

} // namespace
