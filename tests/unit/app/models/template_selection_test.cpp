/*
 * Checks how the default template and the set of active templates are stored, announced and
 * cleared, and how the in-memory selection and the desktop switcher follow them. The services are
 * static and share one preferences store and two notifiers, so the fixture resets these before
 * each of its tests. Saving updates both the store and a notifier, and the tests look at the two
 * separately because they can differ after a failed write. The last two tests use local objects
 * and need no fixture.
 */
#include "app/providers/desktop_active_templates.h"
#include "app/providers/global_template_provider.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/template_preference_service.h"
#include "app/services/templates/template_scope_store.h"
#include "platform/async/completion.h"
#include "platform/errors/error.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

// The store and the notifiers outlive a single test. Without the reset, a default id left by one
// test would still be there in the next.
class TemplateSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        TemplatePreferenceService::defaultTemplateIdNotifier().setValue(std::nullopt);
        ActiveTemplateSet::saved().setValue({});
    }
    // Takes the memory store out of the global slot, so that code running later does not reach
    // this test's preferences.
    void TearDown() override { PreferencesStore::setInstance(nullptr); }

    std::shared_ptr<MemoryPreferences> preferences_;
};

// The name repeats the id, and the owner is what decides whether a stored default belongs to the
// account asking.
TemplateRecord templateOf(const char* id, const char* type, const char* owner = "acct-a")
{
    return TemplateRecord{{"id", id}, {"type", type}, {"userId", owner}, {"name", id}};
}

} // namespace

TEST_F(TemplateSelection, ADefaultStoredForAnotherAccountIsClearedAndAsksForThePicker)
{
    runTask(DefaultTemplateService::setDefaultTemplate(templateOf("t1", "generic", "acct-a")));
    runTask(ActiveTemplateSet::save({"t1", "t2"}));
    EXPECT_EQ(TemplatePreferenceService::defaultTemplateIdNotifier().value(), QString("t1"));
    EXPECT_TRUE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("acct-a"))));

    // This reads like a plain query but has an effect: when the stored default belongs to another
    // account, it wipes the default, the active set and both notifiers before it answers false.
    EXPECT_FALSE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("acct-b"))));
    for (const char* key : {"defaultTemplateId", "defaultTemplateData", "hasSelectedDefaultTemplate",
                            "default_template_id", "activeTemplateIds"}) {
        EXPECT_FALSE(preferences_->contains(key)) << key;
    }
    EXPECT_TRUE(ActiveTemplateSet::saved().value().isEmpty());
    EXPECT_FALSE(TemplatePreferenceService::defaultTemplateIdNotifier().value());
    // The wipe is final. Even the account that made the choice has to pick again.
    EXPECT_FALSE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("acct-a"))));
}

TEST_F(TemplateSelection, IncompleteOrOwnerlessDefaults)
{
    // Values are put straight into the store here, to create half-written states that the service
    // itself would not leave behind.
    preferences_->setNow("defaultTemplateId", QString("t1"));
    EXPECT_FALSE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("a"))));
    EXPECT_TRUE(preferences_->contains("defaultTemplateId")); // no flag: nothing removed

    // With the flag set but no data, the default counts as broken and is removed, unlike the case
    // above.
    preferences_->setNow("hasSelectedDefaultTemplate", true);
    preferences_->setNow("defaultTemplateData", QString());
    EXPECT_FALSE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("a"))));
    EXPECT_FALSE(preferences_->contains("defaultTemplateId"));

    // Data without an owner, or data that cannot be read, does not prove that another account made
    // the choice, so the default is kept. The loop writes all three keys because the check before
    // it removed them.
    for (const QString& data : {QStringLiteral("{\"id\":\"t1\"}"), QStringLiteral("not json")}) {
        preferences_->setNow("defaultTemplateId", QString("t1"));
        preferences_->setNow("defaultTemplateData", data);
        preferences_->setNow("hasSelectedDefaultTemplate", true);
        EXPECT_TRUE(runTask(DefaultTemplateService::hasSelectedDefaultTemplate(QString("a")))) << data.toStdString();
    }
    EXPECT_THROW(runTask(DefaultTemplateService::setDefaultTemplate(TemplateRecord{{"name", "no id"}})), Error);
}

TEST_F(TemplateSelection, SetsDropRepeatsAndScopesFallBack)
{
    runTask(ActiveTemplateSet::save({"a", "", "b", "a"}));
    // The first occurrence keeps its place and the empty id is dropped, so a, "", b, a becomes a,
    // b. The notifier and the store have to agree on this.
    EXPECT_EQ(ActiveTemplateSet::saved().value(), (QStringList{"a", "b"}));
    EXPECT_EQ(runTask(ActiveTemplateSet::read()), (QStringList{"a", "b"}));
    // The set is stored as the text of a JSON array. The number 3 is skipped without losing its
    // neighbours, whereas text that is not an array gives an empty set.
    preferences_->setNow("activeTemplateIds", QString("[\"x\", 3, \"y\"]"));
    EXPECT_EQ(runTask(ActiveTemplateSet::initialize()), (QStringList{"x", "y"}));
    preferences_->setNow("activeTemplateIds", QString("{}"));
    EXPECT_TRUE(runTask(ActiveTemplateSet::read()).isEmpty());

    preferences_->setFailWrites(true);
    runTask(ActiveTemplateSet::save({"c"})); // the failed write is ignored, the notifier moves
    EXPECT_EQ(ActiveTemplateSet::saved().value(), (QStringList{"c"}));
    // Unlike saving the set, storing the default id reports the failed write through its result.
    EXPECT_FALSE(runTask(TemplatePreferenceService::setDefaultTemplateId("c")));
    preferences_->setFailWrites(false);

    // Both keys below load as sameType for different reasons: the first has it stored, and the
    // second holds an unknown name and falls back to its own default. A key with no default of its
    // own gives all.
    preferences_->setNow("validationTemplateScope", QString("sameType"));
    preferences_->setNow("activityTemplateScope", QString("bogus"));
    EXPECT_EQ(runTask(loadTemplateScope("validationTemplateScope")), TemplateScope::sameType);
    EXPECT_EQ(runTask(loadTemplateScope("activityTemplateScope")), TemplateScope::sameType);
    EXPECT_EQ(runTask(loadTemplateScope("other")), TemplateScope::all);
}

TEST_F(TemplateSelection, SkipFlagIsPerUser)
{
    runTask(DefaultTemplateService::markTemplateSetupSkipped(QString("u1")));
    EXPECT_TRUE(runTask(DefaultTemplateService::hasSkippedTemplateSetup(QString("u1"))));
    EXPECT_FALSE(runTask(DefaultTemplateService::hasSkippedTemplateSetup(QString("u2"))));
}

TEST(GlobalTemplateSelection, SelectedIdsAlwaysStartWithTheSelection)
{
    GlobalTemplateProvider selection;
    QSignalSpy spy(&selection, &GlobalTemplateProvider::changed);
    EXPECT_TRUE(selection.selectedTemplateIds().isEmpty());
    // These ids are set while nothing is selected, and selecting a then replaces them instead of
    // joining them.
    selection.setSelectedTemplateIds({"b", "c"});
    selection.selectTemplate("a", templateOf("a", "loyalty"));
    EXPECT_EQ(selection.selectedTemplateIds(), (QStringList{"a"}));
    // Selecting the current id again ignores the data passed along, so new data for it has to come
    // through refreshSelectedData.
    selection.selectTemplate("a", templateOf("a", "other")); // same id: nothing
    EXPECT_EQ(*templateTypeOf(*selection.selectedTemplateData()), "loyalty");
    selection.setActiveTemplates({"a", "b"}, templateOf("a", "loyalty"));
    EXPECT_EQ(selection.selectedTemplateIds(), (QStringList{"a", "b"}));
    // The calls above may have sent signals too, so the next checks count from here. Equal data
    // stays silent and changed data sends exactly one signal.
    const int before = spy.count();
    selection.refreshSelectedData(templateOf("a", "loyalty"));
    EXPECT_EQ(spy.count(), before);
    selection.refreshSelectedData(templateOf("a", "generic"));
    EXPECT_EQ(spy.count(), before + 1);
    // An empty set leaves nothing to start with, so the selection is cleared as well.
    selection.setActiveTemplates({}, {});
    EXPECT_FALSE(selection.selectedTemplateId());
}

TEST(DesktopActiveTemplatesKeeper, QuickClicksStoreOnlyTheLastDefaultInTurn)
{
    // The operations capture these locals by reference. They are declared before the keeper, so
    // they are destroyed after it.
    GlobalTemplateProvider selection;
    SavedTemplateSetNotifier saved;
    const TemplateList list{templateOf("A", "loyalty"), templateOf("B", "generic"), templateOf("C", "loyalty")};
    QStringList storedDefaults;
    std::vector<Completion<void>> gates;
    DesktopActiveTemplates::Operations operations;
    operations.templates = [&] { return list; };
    // Setting the notifier triggers keeper.sync through the connection below, so a toggle also has
    // to cope with the echo of its own save.
    operations.save = [&](QStringList ids) -> QCoro::Task<> {
        saved.setValue(ids);
        co_return;
    };
    // The record is taken by value because it is read again after the wait. A reference could
    // point to a record that is gone by then.
    operations.saveDefault = [&](TemplateRecord record) -> QCoro::Task<> {
        // The copy in the list and the one awaited here share their state, so the test can release
        // this save from outside.
        const Completion<void> gate;
        gates.push_back(gate);
        co_await gate.wait();
        storedDefaults.append(*templateIdOf(record));
    };
    DesktopActiveTemplates keeper(&selection, &saved, operations);
    QObject::connect(&saved, &SavedTemplateSetNotifier::changed, &keeper, [&] { keeper.sync(); });

    keeper.toggle("A"); // first save starts and waits at its gate
    keeper.toggle("B");
    keeper.toggle("A");
    // The selection follows the third click at once, although the first default is still being
    // saved. One gate shows that the later saves are waiting their turn.
    EXPECT_EQ(selection.selectedTemplateIds(), (QStringList{"A"}));
    ASSERT_EQ(gates.size(), 1u);
    // The call goes through a copy, since the list can grow and move its elements when the next
    // save adds a gate.
    Completion<void>(gates[0]).complete();
    // The released save continues through the event loop, so the next one has not necessarily
    // started until the events are handled.
    test::drainEvents();
    ASSERT_EQ(gates.size(), 2u); // B was overtaken and skipped; the last A runs
    Completion<void>(gates[1]).complete();
    runTask(keeper.waitForSaves());
    // A appears twice because the first and the third click each stored it. B was selected in
    // between but no longer current when its turn came.
    EXPECT_EQ(storedDefaults, (QStringList{"A", "A"}));

    keeper.toggle("C"); // same type: appended, no new default
    EXPECT_EQ(selection.selectedTemplateIds(), (QStringList{"A", "C"}));
    EXPECT_EQ(gates.size(), 2u);
    keeper.toggle("Z"); // not loaded: nothing changes
    EXPECT_EQ(selection.selectedTemplateIds(), (QStringList{"A", "C"}));
}
