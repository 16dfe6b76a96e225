#include "app/models/pass_status.h"
#include "app/models/template_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <gtest/gtest.h>
#include <set>

using namespace merovin;
using test::runTask;

TEST(DemoSeed, TheDemoBusinessHasPlansTemplatesAndPassesInEveryStatus)
{
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
    ASSERT_TRUE(sandbox.start(options)) << sandbox.errorString().toStdString();
    auth::FirebaseAuth auth(
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey()), nullptr);
    const std::string uid = runTask(auth.signInWithEmailAndPassword("owner@demo.merovin.test", "demo-owner-pass")).uid;
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    firestore::Firestore db(settings, auth.idTokenProvider());

    const auto mine = [&](const char* collection) {
        return runTask(db.collection(collection).where("userId", "==", uid).get(firestore::Source::server));
    };
    EXPECT_EQ(mine("members").size(), 50u);
    std::set<MerovinStatus> statuses;
    const ScopedLocalZone zone("Europe/Zagreb");
    const QDate today(2026, 2, 1);
    for (const auto& pass : mine("passes").docs) {
        statuses.insert(passStatusOf(pass.data(), PassStatusLayout::compact, today, LocalZone::current()));
    }
    EXPECT_EQ(statuses, (std::set<MerovinStatus>{MerovinStatus::valid, MerovinStatus::invalid, MerovinStatus::expired,
                                                 MerovinStatus::frozen}));
    std::set<TemplateFamily> families;
    for (const auto& record : mine("templates").docs) {
        families.insert(templateFamily(&record.data()));
    }
    EXPECT_EQ(families.size(), 3u);
    std::set<std::string> planTypes;
    for (const auto& plan : mine("membership_plans").docs) {
        planTypes.insert(plan.get("type")->asString());
    }
    EXPECT_EQ(planTypes, (std::set<std::string>{"timeOnly", "timeWithQuantity", "employee"}));
    EXPECT_GE(mine("scan_events").size(), 50u);
}
