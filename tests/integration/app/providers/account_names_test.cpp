#include "tests/support/account_sandbox.h"

namespace merovin::test {
namespace {

// The demo business, whose team logins work in accounts of other businesses.
class AccountNames : public AccountSandbox {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json")); }
};

// What the account switcher and the sidebar name an account by: its business's name, not the inviter's e-mail.
TEST_F(AccountNames, TheDemosTeamLoginsNameTheBusinessesTheyWorkFor)
{
    const struct {
        const char* email;
        const char* password;
        const char* account;
        const char* name;
    } logins[] = {{"staff@demo.merovin.test", "demo-staff-pass", "demo-owner", "Demo Fitness"},
                  {"owner@demo.merovin.test", "demo-owner-pass", "demo-partner", "Harbour Yoga"}};
    for (const auto& login : logins) {
        SCOPED_TRACE(login.email);
        UserDataProvider provider(clients_);
        signIn(provider, login.email, login.password);
        const QString account = QString::fromLatin1(login.account);
        EXPECT_TRUE(waitFor([&] { return provider.accountName(account) == QString::fromUtf8(login.name); }))
            << provider.accountName(account).toStdString();
        FirebaseApp::instance().auth().signOut();
        drainEvents();
    }
}

} // namespace
} // namespace merovin::test
