/*
 * Signs three logins of one business in, one after another, and checks that the add-member dialog
 * built for each opens with the business's dial code in its phone field. The suite set-up starts
 * one seeded sandbox, and each pass of the loop then builds its own user provider, template
 * selection, services and window, sharing clients_ and preferences_ with the other passes. The
 * collaborator is first shown to have no account document and no key, so its dial code has to
 * reach the dialog by another way than that document.
 */
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/phone_input.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/dialogs/add_member_dialog.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "tests/support/account_sandbox.h"

namespace merovin::test {
namespace {

// The demo business, whose owner's account is in Croatia, with its owner, desk and team logins.
class AddMemberDialCode : public AccountSandbox {
protected:
    // GoogleTest calls this once before the suite's first test, so the three logins of the loop
    // work on one and the same seeded sandbox.
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json")); }
};

// Every login that adds members to the business starts the phone number with the business's dial code; the
// team member, whose role may not read the owner's account document, never holds its key.
TEST_F(AddMemberDialCode, EveryLoginOfTheBusinessStartsThePhoneWithItsDialCode)
{
    struct Case {
        const char* email;
        const char* password;
        bool collaborator;
    };
    const std::vector<Case> cases{{"owner@demo.merovin.test", "demo-owner-pass", false},
                                  {"desk@demo.merovin.test", "demo-desk-pass", false},
                                  {"staff@demo.merovin.test", "demo-staff-pass", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        UserDataProvider user(clients_);
        signIn(user, c.email, c.password);
        ASSERT_EQ(user.accountWorkedOn(), QStringLiteral("demo-owner"));
        ASSERT_EQ(user.isCollaborator(), c.collaborator);
        if (c.collaborator) {
            EXPECT_FALSE(user.hasAccountDocument());
            EXPECT_FALSE(user.apiKey().has_value());
            // accountData() is tested before it is dereferenced: with no data the condition is
            // false and the check passes, and with data the map must lack the key.
            EXPECT_FALSE(user.accountData() && user.accountData()->contains("apiKey"));
            bool refused = false;
            try {
                // Source::server makes the read go to the sandbox, not to a local cache, so the
                // refusal is the backend's own. A read that succeeds leaves refused false and
                // fails the check below.
                runTask(clients_->firestore().collection("users").doc("demo-owner").get(firestore::Source::server));
            } catch (const firestore::FirestoreError&) {
                refused = true;
            }
            EXPECT_TRUE(refused) << "the owner's account document stays closed to the team member";
        }
        GlobalTemplateProvider selection;
        const firestore::DocumentSnapshot chosen = runTask(
            clients_->firestore().collection("templates").doc("demo-membership").get(firestore::Source::server));
        ASSERT_TRUE(chosen.exists());
        selection.selectTemplate(QStringLiteral("demo-membership"), chosen.data());
        MembersScreenServices services;
        services.user = &user;
        services.selection = &selection;
        services.clients = clients_;
        services.data =
            std::make_shared<const MemberData>(&clients_->firestore(), clients_, [&user] { return user.authedHttp(); });
        services.preferences = preferences_;
        // Declared after user, selection and services and therefore destroyed before them, so the
        // dialog handed to it goes while the objects it was given by pointer still exist.
        QWidget opener;
        opener.resize(900, 900);
        opener.show();
        auto* dialog = new AddMemberDialog(
            services, &opener, [] {}, &opener);
        dialog->resize(600, 800);
        dialog->show();
        PhoneInput* phone = nullptr;
        // The lookup is repeated inside the wait because the phone field may not exist yet when
        // show() returns; the last result stays in phone.
        ASSERT_TRUE(
            waitFor([&] { return (phone = dialog->findChild<PhoneInput*>(QStringLiteral("add-member-phone"))); }));
        // The blank after the code is part of the expected text, so the number can be typed
        // straight behind it.
        EXPECT_EQ(phone->controller()->text(), QStringLiteral("+385 "));
    }
}

} // namespace
} // namespace merovin::test
