/*
 * Drives a DynamicExpirationSelector by hand and checks what it reports, in which order and with
 * which dates. The fixture pins zone, clock and preferences, fills a plans store, and turns the
 * four callbacks into text lines in one list, so a test compares values and order together. A test
 * shows the selector, picks a plan, a start or a count of arrivals, and drains the event loop,
 * because the plan, key and date reports come after a pick has returned. The last test starts from
 * an empty store and moves the fake clock so that the load can go on.
 */
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/membership_plans_provider.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// 10 January 2026, 09:30 in Zagreb.
constexpr qint64 kNow = 1'768'033'800'000;

// A plans store holding the plans it is handed, as after its first snapshot.
class HandedPlans : public MembershipPlansProvider {
public:
    void hand(std::vector<MembershipPlan> plans) { deliverItems(std::move(plans), false); }
};

// The plan belongs to the gym template; a test that needs another one overwrites templateId
// afterwards. The quantity becomes the upper limit for arrivals.
MembershipPlan plan(const char* id, const char* name, MembershipType type, std::optional<qint64> quantity = {})
{
    MembershipPlan p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.quantity = quantity;
    p.templateId = QStringLiteral("gym");
    return p;
}

// The selector on its own, its reports written down in the order they come.
class ExpirationSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalZone::setCurrent(LocalZone::fromId("Europe/Zagreb"));
        // Switched off so that a plan's expiry keeps the time of day of its start, such as 09:30,
        // unless a test hands in its own planExpiry.
        preferences_->setBool(QStringLiteral("normalizeExpirationToEndOfDay"), false);
        PreferencesStore::setInstance(preferences_);
        plans_.hand({plan("monthly", "Monthly", MembershipType::timeOnly),
                     plan("ten", "Ten visits", MembershipType::timeWithQuantity, 10)});
        // The callbacks are filled in before show() passes reports_ on. An empty optional is
        // written as "none", so a cleared choice still leaves a line.
        reports_.onExpirationChanged = [this](std::optional<QString> key) {
            heard_.push_back("key " + key.value_or(QStringLiteral("none")).toStdString());
        };
        reports_.onExpirationDateChanged = [this](QDateTime date) {
            heard_.push_back("date " + date.toString(Qt::ISODate).toStdString());
        };
        reports_.onPlanChanged = [this](std::optional<MembershipPlan> chosen) {
            heard_.push_back("plan " + (chosen ? chosen->id.toStdString() : std::string("none")));
        };
        reports_.onInitialArrivalsChanged = [this](int arrivals) {
            heard_.push_back("arrivals " + std::to_string(arrivals));
        };
    }
    void TearDown() override
    {
        // The selector goes first, while the store and clock it points to still exist; the drain
        // then runs work left in the queue before the globals are put back.
        delete selector_;
        test::drainEvents(2);
        PreferencesStore::setInstance(nullptr);
        LocalZone::setCurrent(LocalZone::system());
    }

    // The fixture owns the selector through selector_ and deletes it in TearDown, so call this
    // once per test: a second call would lose the first pointer. The drain lets loading and an
    // initial choice finish, so their reports are in heard_ on return.
    DynamicExpirationSelector* show(ExpirationSelectorInputs inputs)
    {
        selector_ = new DynamicExpirationSelector(std::move(inputs), reports_, &plans_, &clock_);
        selector_->resize(480, 400);
        selector_->show();
        test::drainEvents(6);
        return selector_;
    }

    // Declared ahead of clockOverride_, which is built from it and has to be destroyed before it.
    FakeClock clock_{kNow};
    ScopedClockOverride clockOverride_{clock_};
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    HandedPlans plans_;
    // A plans store before its first snapshot.
    HandedPlans loadingPlans_;
    ExpirationSelectorReports reports_;
    std::vector<std::string> heard_;
    DynamicExpirationSelector* selector_ = nullptr;
};

// The id matches no plan in the store, so the name decides. The expiry is one month from the
// clock's now, 10 January 09:30 to 10 February 09:30. Unlike a pick by hand, this choice reports
// no arrivals.
TEST_F(ExpirationSelectorTest, ARenewalWhosePlanIdIsArchivedPicksThePlanByNameOnce)
{
    ExpirationSelectorInputs inputs;
    inputs.templateId = QStringLiteral("gym");
    inputs.initialPlanId = QStringLiteral("archived-plan");
    inputs.initialPlanName = QStringLiteral("Monthly");
    inputs.currentExpiryDate = LocalZone::current().at(QDate(2026, 1, 10), QTime(18, 0));
    show(inputs);
    ASSERT_TRUE(selector_->chosenPlan());
    EXPECT_EQ(selector_->chosenPlan()->id, "monthly");
    EXPECT_EQ(heard_,
              (std::vector<std::string>{"plan monthly", "key membership_monthly", "date 2026-02-10T09:30:00+01:00"}));

    heard_.clear();
    // This start is one day past the current expiry at the same time: 10 January 18:00 gives 11
    // January 18:00, and a month on is 11 February 18:00. Plan and key stay the same, so just the
    // date is reported.
    selector_->pickStart(QStringLiteral("afterExpiry"));
    test::drainEvents(3);
    EXPECT_EQ(heard_, (std::vector<std::string>{"date 2026-02-11T18:00:00+01:00"}));

    // Another template reloads, but the choice stays and is not made again.
    heard_.clear();
    inputs.templateId = QString();
    // The inputs still carry the initial plan's id and name; matching them again on this load
    // would repeat the plan, key and date reports.
    selector_->setInputs(inputs);
    test::drainEvents(6);
    EXPECT_EQ(selector_->plans().size(), 2u);
    EXPECT_EQ(selector_->chosenPlan()->id, "monthly");
    EXPECT_TRUE(heard_.empty());
}

TEST_F(ExpirationSelectorTest, APickReportsTheArrivalsAtOnceAndThePlanAfterTheNextFrame)
{
    show({});
    selector_->pickPlan(plan("ten", "Ten visits", MembershipType::timeWithQuantity, 10));
    EXPECT_EQ(heard_, (std::vector<std::string>{"arrivals 0"}));
    test::drainEvents(4);
    EXPECT_EQ(heard_, (std::vector<std::string>{"arrivals 0", "plan ten", "key membership_ten",
                                                "date 2026-02-10T09:30:00+01:00"}));
    heard_.clear();
    // The plan's quantity caps the entry, so 12 is reported as 10, and within the call: no drain
    // is needed.
    selector_->enterInitialArrivals(12);
    EXPECT_EQ(heard_, (std::vector<std::string>{"arrivals 10"}));
}

// A listener resets its count when the plan is reported; arrivals typed before the
// report must be reported again after it, or the pass is stored with none.
TEST_F(ExpirationSelectorTest, ArrivalsTypedBeforeThePlansReportAreReportedAgainAfterIt)
{
    show({});
    selector_->pickPlan(plan("ten", "Ten visits", MembershipType::timeWithQuantity, 10));
    // Entered between the pick and its report, with no drain in between. The 7 is reported at
    // once, then again right behind the plan and ahead of the key.
    selector_->enterInitialArrivals(7);
    test::drainEvents(4);
    EXPECT_EQ(heard_, (std::vector<std::string>{"arrivals 0", "arrivals 7", "plan ten", "arrivals 7",
                                                "key membership_ten", "date 2026-02-10T09:30:00+01:00"}));
}

TEST_F(ExpirationSelectorTest, TypedArrivalsAboveThePlansMaximumShowClampedInTheField)
{
    show({});
    selector_->pickPlan(plan("ten", "Ten visits", MembershipType::timeWithQuantity, 10));
    test::drainEvents(4);
    auto* field = selector_->findChild<MerovinNumberField*>(QStringLiteral("expiration-initial-arrivals"));
    ASSERT_NE(field, nullptr);
    QLineEdit* edit = field->textField()->lineEdit();
    edit->setFocus();
    // The first 9 is within the limit of 10; the second makes 99, which is clamped, so the text
    // has to be rewritten while the field has the focus.
    QTest::keyClicks(edit, QStringLiteral("99"));
    test::drainEvents(1);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(selector_->initialArrivals(), 10);
    EXPECT_EQ(heard_.back(), "arrivals 10");
}

// The page hands the account's end-of-day choice in as a function: each plan expiry the selector reports is
// that function's answer for the start shown.
TEST_F(ExpirationSelectorTest, PlanExpiriesComeFromThePagesFunctionForTheChosenStart)
{
    std::vector<std::string> asked;
    ExpirationSelectorInputs inputs;
    inputs.currentExpiryDate = LocalZone::current().at(QDate(2026, 1, 10), QTime(18, 0));
    // Notes the plan and start it is asked about, then answers with the end of the day. The
    // preference is off in SetUp, so a reported 23:59:59 shows that this answer was used.
    inputs.planExpiry = [&asked](MembershipPlan chosen, QDateTime start) -> QCoro::Task<QDateTime> {
        asked.push_back(chosen.id.toStdString() + " " + start.toString(Qt::ISODate).toStdString());
        co_return chosen.calculateExpirationDate(start, true);
    };
    show(inputs);
    selector_->pickPlan(plan("monthly", "Monthly", MembershipType::timeOnly));
    test::drainEvents(4);
    selector_->pickStart(QStringLiteral("afterExpiry"));
    test::drainEvents(3);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"monthly 2026-01-10T09:30:00+01:00", "monthly 2026-01-11T18:00:00+01:00"}));
    EXPECT_EQ(heard_, (std::vector<std::string>{"arrivals 0", "plan monthly", "key membership_monthly",
                                                "date 2026-02-10T23:59:59+01:00", "date 2026-02-11T23:59:59+01:00"}));
}

} // namespace

// A template chosen while the plans still load supersedes the load for the one before: only its plans show,
// and the earlier template's plan is never picked.
TEST_F(ExpirationSelectorTest, ATemplateChangeWhileThePlansLoadShowsOnlyTheNewTemplatesPlans)
{
    ExpirationSelectorInputs inputs;
    inputs.templateId = QStringLiteral("gym");
    inputs.initialPlanId = QStringLiteral("monthly");
    // Built here and not through show(), which hands over the already filled plans_. This store
    // has had no delivery, so the load for gym is still waiting when the template changes.
    selector_ = new DynamicExpirationSelector(inputs, reports_, &loadingPlans_, &clock_);
    selector_->show();
    test::drainEvents(4);
    inputs.templateId = QStringLiteral("yoga");
    selector_->setInputs(inputs);
    test::drainEvents(4);
    ASSERT_TRUE(selector_->plans().empty());

    MembershipPlan yoga = plan("yoga-month", "Yoga month", MembershipType::timeOnly);
    yoga.templateId = QStringLiteral("yoga");
    loadingPlans_.hand({plan("monthly", "Monthly", MembershipType::timeOnly), yoga});
    // The waiting load goes by the fake clock, so each round advances it by one wait and then
    // drains the work that this wakes.
    for (int step = 0; step < 3; ++step) {
        clock_.advance(DynamicExpirationSelector::kLoadWaitStepMs);
        test::drainEvents(4);
    }
    ASSERT_EQ(selector_->plans().size(), 1u);
    EXPECT_EQ(selector_->plans().front().id, "yoga-month");
    EXPECT_FALSE(selector_->chosenPlan());
    // The whole list is searched, since a pick made and then undone would not show in
    // chosenPlan().
    EXPECT_EQ(std::count(heard_.begin(), heard_.end(), std::string("plan monthly")), 0);
}
