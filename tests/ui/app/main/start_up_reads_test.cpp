/*
 * Counts the reads that reach the sandbox while the shell loads, and requires exactly one for each
 * listed target of the owner, both for a stored session and for a fresh sign-in. The counters are
 * cleared right before the measured step and read after the user data has settled and queued
 * events have run, so late repeats count too.
 */
#include "app/main/main_shell.h"
#include "app/main/root_view.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/user_data_provider.h"
#include "app/services/templates/default_template_service.h"
#include "demo_root_fixture.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

namespace merovin::test {
namespace {

class StartUpReads : public DemoRootFixture {
protected:
    // With a default chosen in advance, neither test stops at the picker on the way to /members.
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        chooseDemoMembershipTemplate();
    }

    static Json readRequests(bool clear)
    {
        HttpClient http;
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/readCounts"));
        const Json body = {{"requests", true}, {"clear", clear}};
        const HttpResponse answer = runTask(http.postJson(url, body, headers));
        // An unreadable answer becomes an empty object, which later counts as zero reads and fails
        // the check.
        return parseJson(answer.body).value_or(Json::object());
    }

    // From `begin` to the loaded shell: the owner's reads by target.
    template <typename Begin>
    Json ownersReadsUpToTheLoadedShell(Begin begin)
    {
        readRequests(true);
        begin();
        if (!waitForLocation("/members")) {
            ADD_FAILURE() << context_->router->location().toStdString();
            return Json::object();
        }
        EXPECT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->frame(); }));
        UserDataProvider* user = userDataProviderOf(context_);
        EXPECT_NE(user, nullptr);
        EXPECT_TRUE(waitFor([&] { return user != nullptr && user->isSettled(); }));
        drainEvents(6);
        return readRequests(false).value("demo-owner", Json::object());
    }

    static void expectOneReadEach(const Json& owner)
    {
        // A missing target counts as 0, so a skipped read fails just as a repeated one does.
        for (const char* target : {"users/demo-owner", "employees", "memberships", "/api/account/nfc-key"}) {
            EXPECT_EQ(owner.value(target, std::int64_t(0)), 1) << target << " in " << owner.dump();
        }
    }
};

TEST_F(StartUpReads, AStoredSessionReadsTheOwnersDataOnceUpToTheLoadedShell)
{
    // Signing in before the measurement keeps its own reads out of the count.
    signInAsOwner();
    drainEvents(6);
    expectOneReadEach(ownersReadsUpToTheLoadedShell([&] { start(); }));
}

TEST_F(StartUpReads, AFreshSignInReadsTheOwnersDataOnceUpToTheLoadedShell)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    drainEvents(6);
    expectOneReadEach(ownersReadsUpToTheLoadedShell([&] { signInAsOwner(); }));
}

} // namespace
} // namespace merovin::test
