#include "app/screens/members/dialogs/create_pass_dialog.h"
#include "app/services/templates/default_template_service.h"
#include "members_fixture.h"

namespace merovin::test {
namespace {

using CreatePassDialogTest = MembersSandbox;

TEST_F(CreatePassDialogTest, ADigitalPassTakesTheMembersFormValuesButNeverNameOrPhoneKeys)
{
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
    ASSERT_TRUE(waitFor([&] { return dialog->passTemplate().has_value() && dialog->formFieldsLoaded(); }));
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("create-pass-language")), nullptr)
        << "without an emulating reader the message language shows";
    dialog->create();
    ASSERT_TRUE(waitFor([&] { return created == 1; }));

    const auto passes = runTask(db().collection("passes")
                                    .where("userId", "==", std::string("seed-owner"))
                                    .where("memberId", "==", added.id())
                                    .get(firestore::Source::server))
                            .docs;
    ASSERT_EQ(passes.size(), 1u);
    const firestore::Map& custom = passes.front().data().find("customFields")->asMap();
    const firestore::Map& fields = passes.front().data().find("templateFields")->asMap();
    EXPECT_EQ(recordString(fields, "holderName"), QStringLiteral("Lea Pass"));
    EXPECT_EQ(recordString(custom, "goal"), QStringLiteral("Strength"));
    EXPECT_EQ(recordString(custom, "email"), QStringLiteral("lea.pass@example.test"));
    EXPECT_FALSE(custom.contains("phone"));
    EXPECT_FALSE(custom.contains("name"));
}

} // namespace
} // namespace merovin::test
