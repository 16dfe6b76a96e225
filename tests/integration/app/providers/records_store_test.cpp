/*
 * Runs the templates and membership plans providers against the sandbox's document service and
 * checks both what they list and what they store. The fixture signs in a new login, builds a
 * polling Firestore client with its token, and publishes the login's uid through an account source
 * that providers take in initialize. A test seeds documents, awaits the provider's load, then
 * pumps events until a poll brings in a later change. Providers are locals of each test, so they
 * go before the fixture's client, login and preferences that they work on.
 */
#include "app/providers/account_source.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

class RecordStores : public test::SandboxSuite {
protected:
    void SetUp() override
    {
        // The preferences become the process-wide instance, so TearDown has to clear it again or
        // the next test would find this test's default template.
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        auth_ = newLogin(&uid_);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        // With a poll every 200 ms, the 5000 ms limit of waitFor leaves room for about 25 polls
        // before a change counts as missed.
        settings.pollIntervalMs = 200;
        settings.requestTimeoutMs = 3000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
        // The first field is the uid a store loads for. The fourth says the session is still
        // loading; the waiting test below sets it to true with no uid.
        account_.setState(AccountState{uid_, std::nullopt, uid_, false, {}});
    }
    void TearDown() override { PreferencesStore::setInstance(nullptr); }

    void add(const std::string& collection, Map data)
    {
        // The owner is stamped here, over any userId in the data, so seeded records belong to the
        // signed-in login.
        data.set("userId", uid_.toStdString());
        runTask(db_->collection(collection).add(std::move(data)));
    }

    // Lets the store's polls run until `done` holds (real time, bounded).
    template <typename Done>
    bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is tested before each pass and once more on return, so a change that
        // arrives in the last pass still counts. It may run many times and must be repeatable.
        while (!done() && timer.elapsed() < limitMs) {
            test::drainEvents(1);
        }
        return done();
    }

    std::shared_ptr<MemoryPreferences> preferences_;
    // The client takes its tokens from the login. Being declared after auth_, db_ is destroyed
    // first and never outlives its token source.
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
    SettableAccountSource account_;
};

} // namespace

TEST_F(RecordStores, TemplatesArriveNewestFirstFollowChangesAndTheOnlyActiveBecomesTheDefault)
{
    // Sorted by created, descending, Newer (200) comes before Older (100). The third record is
    // active but has no created value, and it stays out of the list: two templates, one of them
    // active.
    add("templates", Map{{"name", "Older"}, {"type", "generic"}, {"status", "active"}, {"created", 100}});
    add("templates", Map{{"name", "Newer"}, {"type", "loyalty"}, {"status", "draft"}, {"created", 200}, {"id", "own"}});
    add("templates", Map{{"name", "No created"}, {"status", "active"}});

    TemplatesProvider store(db_.get());
    store.initialize(&account_);
    runTask(store.loadTemplates());
    ASSERT_EQ(store.templates().size(), 2u);
    EXPECT_EQ(templateText(store.templates()[0], "name"), QString("Newer"));
    EXPECT_NE(templateText(store.templates()[0], "id"), QString("own")); // the document id wins
    EXPECT_FALSE(store.isLoading());
    EXPECT_FALSE(store.error());
    ASSERT_EQ(store.activeTemplates().size(), 1u);
    // The load completing is not taken as proof that the default is already stored, so the
    // preference is waited for.
    EXPECT_TRUE(waitFor([&] { return preferences_->contains("defaultTemplateId"); }));
    EXPECT_EQ(preferences_->getString("defaultTemplateId"), templateText(store.activeTemplates()[0], "id"));

    add("templates", Map{{"name", "Newest"}, {"status", "active"}, {"created", 300}});
    // No second load is asked for: the third record has to arrive by itself, and its 300 puts it
    // ahead of 200 and 100.
    ASSERT_TRUE(waitFor([&] { return store.templates().size() == 3u; }));
    EXPECT_EQ(templateText(store.templates()[0], "name"), QString("Newest"));
    EXPECT_FALSE(store.fromCache());

    // Another account: the list empties at once and loads that account's (here: none).
    account_.setState(AccountState{QString("someone-else"), std::nullopt, uid_, false, {}});
    // No events are pumped after the account change, so the list must empty and loading must begin
    // inside setState itself. Otherwise the old account's templates would show for a moment.
    EXPECT_TRUE(store.templates().empty());
    EXPECT_TRUE(store.isLoading());
}

TEST_F(RecordStores, ARefusedAccountShowsThePermissionTextAndASignedOutStoreAsksForAuthentication)
{
    // Only the account source changes. The client still sends the fixture login's token, so the
    // query for another uid is refused.
    account_.setState(AccountState{QString("not-mine"), std::nullopt, uid_, false, {}});
    TemplatesProvider store(db_.get());
    store.initialize(&account_);
    // A refused load reports twice: the task throws to its caller, and the store keeps the flag
    // and text for the screen.
    EXPECT_ANY_THROW(runTask(store.loadTemplates()));
    EXPECT_TRUE(store.permissionDenied());
    EXPECT_EQ(store.error(), QString("You don't have permission to see these templates. Check that you're signed in "
                                     "to the right account."));

    TemplatesProvider signedOut(db_.get());
    // This source is never given a state, so it has no uid. Unlike the refused load, this one
    // completes without throwing and leaves only the error text.
    SettableAccountSource nobody;
    signedOut.initialize(&nobody);
    runTask(signedOut.loadTemplates());
    EXPECT_EQ(signedOut.error(), TemplatesProvider::kAuthenticationRequired);
}

TEST_F(RecordStores, PlansListTheActiveOnesAndArchivingRemovesThem)
{
    // Plans sort by created ascending, the reverse of templates: Staff (1) precedes Monthly (2).
    // Old shares the value 1 but is inactive, so two of the three are listed.
    add("membership_plans", Map{{"name", "Monthly"}, {"isActive", true}, {"created", 2}, {"templateId", "t"}});
    add("membership_plans", Map{{"name", "Old"}, {"isActive", false}, {"created", 1}});
    add("membership_plans", Map{{"name", "Staff"}, {"isActive", true}, {"created", 1}, {"type", "employee"}});
    MembershipPlansProvider plans(db_.get());
    plans.initialize(&account_);
    runTask(plans.loadPlans());
    ASSERT_EQ(plans.plans().size(), 2u);
    EXPECT_EQ(plans.plans()[0].name, "Staff");
    EXPECT_EQ(plans.plans()[0].type, MembershipType::employee);
    const QString monthly = plans.plans()[1].id;
    EXPECT_EQ(plans.getPlansByTemplate("t").size(), 1u);

    // Deleting only archives. The plan leaves the list, while its document stays with its name and
    // isActive set to false, as the reads below confirm.
    runTask(plans.deletePlan(monthly));
    ASSERT_TRUE(waitFor([&] { return plans.plans().size() == 1u; }));
    EXPECT_FALSE(plans.getPlanById(monthly));
    const auto stored = runTask(db_->collection("membership_plans").doc(monthly.toStdString()).get());
    EXPECT_EQ(*stored.get("name"), firestore::Value("Monthly"));
    EXPECT_EQ(*stored.get("isActive"), firestore::Value(false));
    // The id is checked against the store even though both plan arguments are equal. The failed
    // edit must also end the loading state.
    EXPECT_ANY_THROW(runTask(plans.updatePlan("missing-plan", plans.plans()[0], plans.plans()[0])));
    EXPECT_FALSE(plans.isLoading());
}

TEST_F(RecordStores, AnEditWritesWhatItChangedAndNeverRevivesAnArchivedPlan)
{
    add("membership_plans", Map{{"name", "Monthly"}, {"isActive", true}, {"created", 1}, {"price", 10.0}});
    MembershipPlansProvider plans(db_.get());
    plans.initialize(&account_);
    runTask(plans.loadPlans());
    ASSERT_EQ(plans.plans().size(), 1u);
    // This is a copy, not a reference, because a poll may replace the list while the test still
    // needs the plan as it was opened.
    const MembershipPlan opened = plans.plans()[0];
    const auto document = db_->collection("membership_plans").doc(opened.id.toStdString());
    // Changed elsewhere while the sheet was open: an edit of the name leaves it.
    runTask(document.update(Map{{"price", 12.0}}));
    MembershipPlan renamed = opened;
    renamed.name = QStringLiteral("Monthly plus");
    // The edit is the difference between the two plans. Both carry the price 10, so only the name
    // is written and the 12 stored meanwhile survives.
    runTask(plans.updatePlan(opened.id, opened, renamed));
    const auto edited = runTask(document.get(firestore::Source::server));
    EXPECT_EQ(*edited.get("name"), firestore::Value("Monthly plus"));
    EXPECT_EQ(*edited.get("price"), firestore::Value(12.0));

    runTask(plans.deletePlan(opened.id));
    MembershipPlan again = opened;
    again.name = QStringLiteral("Revived");
    // Both arguments still describe an active plan, since they come from before the archiving. The
    // stored state decides, and the refused edit writes neither the name nor isActive.
    EXPECT_THROW(runTask(plans.updatePlan(opened.id, opened, again)), PlanArchivedError);
    const auto archived = runTask(document.get(firestore::Source::server));
    EXPECT_EQ(*archived.get("isActive"), firestore::Value(false));
    EXPECT_EQ(*archived.get("name"), firestore::Value("Monthly plus"));
    EXPECT_FALSE(plans.isLoading());
}

TEST_F(RecordStores, APlansListWaitsForTheSessionAndOneThatGoesFailsItsWaitButFinishesItsWrite)
{
    add("membership_plans", Map{{"name", "Monthly"}, {"isActive", true}, {"created", 1}});
    // Sets `done` when the load completes, `failed` when it fails.
    const auto watch = [](MembershipPlansProvider& plans, bool& done, bool& failed) -> QCoro::Task<> {
        // After the await only the flags are touched, never the provider, which may be gone by
        // then. The flags live in the test body and outlast the task.
        try {
            co_await plans.loadPlans();
            done = true;
        } catch (const std::exception&) {
            failed = true;
        }
    };

    // Asked while the session still loads: the list loads once it has loaded.
    SettableAccountSource loading;
    loading.setState(AccountState{std::nullopt, std::nullopt, uid_, true, {}});
    MembershipPlansProvider plans(db_.get());
    plans.initialize(&loading);
    bool loaded = false;
    bool refused = false;
    QCoro::Task<> first = watch(plans, loaded, refused);
    // The task runs up to its first suspension when called, so the provider is already waiting
    // here without any event being pumped.
    EXPECT_TRUE(plans.isLoading());
    loading.setState(AccountState{uid_, std::nullopt, uid_, false, {}});
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    ASSERT_EQ(plans.plans().size(), 1u);
    const QString monthly = plans.plans()[0].id;

    EXPECT_FALSE(refused);

    // A list destroyed while a load waits for the session fails that load, and the session arriving later
    // reaches nothing.
    SettableAccountSource later;
    later.setState(AccountState{std::nullopt, std::nullopt, uid_, true, {}});
    auto gone = std::make_unique<MembershipPlansProvider>(db_.get());
    gone->initialize(&later);
    bool resumed = false;
    bool failed = false;
    QCoro::Task<> second = watch(*gone, resumed, failed);
    gone.reset();
    // The waiting load fails in a later pass of the event loop. Resuming it inside the destructor
    // would run caller code against a half-destroyed provider.
    EXPECT_FALSE(failed); // not inside the destructor
    test::drainEvents();
    EXPECT_TRUE(failed);
    later.setState(AccountState{uid_, std::nullopt, uid_, false, {}});
    test::drainEvents();
    EXPECT_FALSE(resumed);

    // A write started by a list that goes still reaches the store.
    auto writer = std::make_unique<MembershipPlansProvider>(db_.get());
    writer->initialize(&account_);
    QCoro::Task<> archive = writer->deletePlan(monthly);
    EXPECT_TRUE(writer->isLoading());
    // The provider goes while its write is under way, so the write must not depend on the provider
    // staying alive.
    writer.reset();
    // Read from the server alone: the client's own view shows a pending write before it has reached the store.
    const auto archived = [&] {
        const auto stored = runTask(
            db_->collection("membership_plans").doc(monthly.toStdString()).get(firestore::Source::serverNoStore));
        // The field lookup yields a pointer that is null when the field is absent, so it is tested
        // before it is compared.
        return stored.get("isActive") != nullptr && *stored.get("isActive") == firestore::Value(false);
    };
    EXPECT_TRUE(waitFor(archived));
}
