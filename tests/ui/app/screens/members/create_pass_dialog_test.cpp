/*
 * Creates passes through the dialog for freshly added members, then reads the stored documents
 * back from the server to check what was written. One test covers how member values are divided
 * between the custom and template fields. The other runs with a plan on offer, first unpicked and
 * then picked, and checks that creation waits until the pick has been reported. In both, the
 * dialog's callback raises a counter, and the stored passes are read only after it reaches one.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/members/dialogs/create_pass_dialog.h"
#include "app/services/templates/default_template_service.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "members_fixture.h"
#include "tests/support/event_pump.h"

#include <QPointer>

namespace merovin::test {
namespace {

using CreatePassDialogTest = MembersSandbox;

// A plans store holding the plans it is handed, as after its first snapshot.
class HandedPlans : public MembershipPlansProvider {
public:
    void hand(std::vector<MembershipPlan> plans) { deliverItems(std::move(plans), false); }
};

// The passes the back end holds for a member of the seeded owner.
std::vector<firestore::DocumentSnapshot> storedPassesOf(firestore::Firestore& db, const std::string& memberId)
{
    // Asks the server rather than the local cache, so a pass counts only once the back end has it.
    return runTask(db.collection("passes")
                       .where("userId", "==", std::string("seed-owner"))
                       .where("memberId", "==", memberId)
                       .get(firestore::Source::server))
        .docs;
}

TEST_F(CreatePassDialogTest, ADigitalPassTakesTheMembersFormValuesButNeverNameOrPhoneKeys)
{
    // Set before the dialog opens, since the test then waits for the dialog to have a template.
    runTask(DefaultTemplateService::setDefaultTemplate(templateRecord_));
    const firestore::DocumentReference added =
        runTask(db().collection("members").add(firestore::Map{{"userId", std::string("seed-owner")},
                                                              {"templateId", templateId_.toStdString()},
                                                              {"name", std::string("Lea Pass")},
                                                              {"phone", std::string("+385991112223")},
                                                              {"email", std::string("lea.pass@example.test")},
                                                              {"goal", std::string("Strength")},
                                                              {"created", int64_t(1'760'000'000'000)}}));
    MemberRecord member = runTask(added.get()).data();
    // The document's data does not carry its own id, so it is added here; the stored pass is later
    // looked up by this id.
    member.set("id", added.id());

    QWidget opener;
    opener.resize(900, 900);
    opener.show();
    int created = 0;
    MembersScreenServices given = services();
    given.clock = nullptr;
    auto* dialog = new CreatePassDialog(
        member, given, &opener, [&] { ++created; }, &opener);
    dialog->show();
    // Creation fills the pass from the member's form values, so both the template and the form
    // fields must have arrived first.
    ASSERT_TRUE(waitFor([&] { return dialog->passTemplate().has_value() && dialog->formFieldsLoaded(); }));
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("create-pass-language")), nullptr)
        << "without an emulating reader the message language shows";
    ASSERT_TRUE(waitFor([&] { return dialog->canCreate(); })) << "no plan is offered: the one-month default stands";
    dialog->create();
    ASSERT_TRUE(waitFor([&] { return created == 1; }));

    const auto passes = storedPassesOf(db(), added.id());
    ASSERT_EQ(passes.size(), 1u);
    // The name is expected among the template fields as holderName, while goal and email keep
    // their own keys among the custom fields.
    const firestore::Map& custom = passes.front().data().find("customFields")->asMap();
    const firestore::Map& fields = passes.front().data().find("templateFields")->asMap();
    EXPECT_EQ(recordString(fields, "holderName"), QStringLiteral("Lea Pass"));
    EXPECT_EQ(recordString(custom, "goal"), QStringLiteral("Strength"));
    EXPECT_EQ(recordString(custom, "email"), QStringLiteral("lea.pass@example.test"));
    // Tests for the key itself, so even an empty phone or name entry would fail.
    EXPECT_FALSE(custom.contains("phone"));
    EXPECT_FALSE(custom.contains("name"));
}

TEST_F(CreatePassDialogTest, WithPlansOfferedAPassIsMadeWithoutAPlanOrOnceAPickedPlanHasReported)
{
    runTask(DefaultTemplateService::setDefaultTemplate(templateRecord_));
    MembershipPlan monthly;
    monthly.id = QStringLiteral("plan-monthly");
    monthly.name = QStringLiteral("Monthly");
    monthly.duration = 2;
    monthly.templateId = templateId_;
    // Lives outside the loop because both cases' dialogs use it through a plain pointer.
    HandedPlans plans;
    plans.hand({monthly});
    struct Case {
        const char* what;
        bool pick;
        std::optional<QString> membershipType;
    };
    // An empty membershipType means the stored pass must yield no value for that field; with the
    // plan picked, it must hold the plan's name, "Monthly".
    const Case cases[] = {{"no plan", false, std::nullopt}, {"the monthly plan", true, QStringLiteral("Monthly")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its own member, so the lookup by member id finds one pass in the second
        // round too, not the one left by the first.
        const firestore::DocumentReference added =
            runTask(db().collection("members").add(firestore::Map{{"userId", std::string("seed-owner")},
                                                                  {"templateId", templateId_.toStdString()},
                                                                  {"name", std::string("Mia Plan")},
                                                                  {"created", int64_t(1'760'000'000'000)}}));
        MemberRecord member = runTask(added.get()).data();
        member.set("id", added.id());
        QWidget opener;
        opener.resize(900, 900);
        opener.show();
        int created = 0;
        MembersScreenServices given = services();
        given.clock = nullptr;
        given.plans = &plans;
        auto* dialog = new CreatePassDialog(
            member, given, &opener, [&] { ++created; }, &opener);
        dialog->show();
        // The selector may not exist on early polls, so it is looked up each time and checked for
        // null before its loading state is read.
        ASSERT_TRUE(waitFor([&] {
            auto* selector = dialog->findChild<DynamicExpirationSelector*>();
            return dialog->formFieldsLoaded() && selector != nullptr && !selector->isLoading();
        }));
        // The guarded pointer turns null if the dialog destroys this selector. Still being set
        // after twenty rounds of events shows that the dialog kept the same widget instead of
        // rebuilding it.
        const QPointer<DynamicExpirationSelector> selector = dialog->findChild<DynamicExpirationSelector*>();
        test::drainEvents(20);
        ASSERT_FALSE(selector.isNull()) << "the section is kept while the selector reports";
        EXPECT_EQ(dialog->findChildren<DynamicExpirationSelector*>().size(), 1);
        EXPECT_FALSE(selector->plans().empty());
        auto* save = dialog->findChild<MerovinButton*>(QStringLiteral("create-pass-save"));
        ASSERT_NE(save, nullptr);
        // The button counts as usable when it has a press handler, which is how this test tells
        // whether saving is allowed.
        EXPECT_TRUE(save->hasOnPressed()) << "a pass needs no plan";
        if (c.pick) {
            selector->pickPlan(monthly);
            EXPECT_FALSE(save->hasOnPressed()) << "the picked plan and its expiry are not reported yet";
            // Calls the dialog directly, past the button that has lost its handler, to check that
            // the dialog itself also refuses while the report is pending. The counter must stay at
            // 0.
            dialog->create();
            test::drainEvents(1);
            EXPECT_EQ(created, 0);
            ASSERT_TRUE(waitFor([&] { return save->hasOnPressed(); }));
            // The report must not make the dialog replace its selector, which would lose the pick.
            EXPECT_EQ(selector.data(), dialog->findChild<DynamicExpirationSelector*>());
        }
        // For the picked plan this is the second call. A counter of 1 and a single stored pass
        // show that the refused call left nothing behind.
        dialog->create();
        ASSERT_TRUE(waitFor([&] { return created == 1; }));
        const auto passes = storedPassesOf(db(), added.id());
        ASSERT_EQ(passes.size(), 1u);
        const firestore::Map& custom = passes.front().data().find("customFields")->asMap();
        EXPECT_EQ(recordString(custom, "membershipType"), c.membershipType);
        EXPECT_EQ(recordString(custom, "isEmployeePass"), QStringLiteral("false"));
        // Checked in both cases: a pass made without a plan still gets an end date.
        EXPECT_TRUE(recordString(custom, "validUntil").has_value());
    }
}

} // namespace
} // namespace merovin::test
