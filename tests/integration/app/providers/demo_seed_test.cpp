#include "app/models/pass_status.h"
#include "app/models/template_scope.h"
#include "platform/async/clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace merovin;
using test::runTask;

namespace {

// The seed may grow: what a test needs of it is there, whatever else is.
template <typename T>
bool holds(const std::set<T>& found, const std::set<T>& wanted)
{
    return std::includes(found.begin(), found.end(), wanted.begin(), wanted.end());
}

} // namespace

TEST(DemoSeed, TheDemoBusinessHasPlansTemplatesAndPassesInEveryStatus)
{
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
    ASSERT_TRUE(sandbox.start(options)) << sandbox.errorString().toStdString();
    if (sandbox.isExternal()) {
        GTEST_SKIP() << "needs the sandbox's demo seed";
    }
    auth::FirebaseAuth auth(
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey()), nullptr);
    const std::string uid = runTask(auth.signInWithEmailAndPassword("owner@demo.merovin.test", "demo-owner-pass")).uid;
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    firestore::Firestore db(settings, auth.idTokenProvider());

    const auto mine = [&](const char* collection) {
        return runTask(db.collection(collection).where("userId", "==", uid).get(firestore::Source::server));
    };
    const auto members = mine("members").docs;
    EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const auto& member) {
        return member.id() == "demo-member-ana";
    })) << "the owner's query finds the seeded members";
    std::set<MerovinStatus> statuses;
    const ScopedLocalZone zone("Europe/Zagreb");
    // The seed's expiries are relative to the time it was loaded: now.
    const QDate today = LocalZone::current().calendarDay(Clock::instance().nowMs());
    for (const auto& pass : mine("passes").docs) {
        statuses.insert(passStatusOf(pass.data(), PassStatusLayout::compact, today, LocalZone::current()));
    }
    EXPECT_TRUE(
        holds(statuses, {MerovinStatus::valid, MerovinStatus::invalid, MerovinStatus::expired, MerovinStatus::frozen}));
    std::set<TemplateFamily> families;
    for (const auto& record : mine("templates").docs) {
        families.insert(templateFamily(&record.data()));
    }
    EXPECT_TRUE(holds(families, {TemplateFamily::membership, TemplateFamily::loyalty, TemplateFamily::other}));
    std::set<std::string> planTypes;
    for (const auto& plan : mine("membership_plans").docs) {
        planTypes.insert(plan.get("type")->asString());
    }
    EXPECT_TRUE(holds(planTypes, {"timeOnly", "timeWithQuantity", "employee"}));
    EXPECT_GE(mine("scan_events").size(), 50u);
}
