#include "app/main/hooks/user_data_sign_in_state.h"
#include "app/main/main_shell.h"
#include "app/main/root_view.h"
#include "app/main/router/router.h"
#include "app/providers/user_data_provider.h"
#include "app/services/templates/default_template_service.h"
#include "demo_root_fixture.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

namespace merovin::test {
namespace {

class StartUpReads : public DemoRootFixture {
protected:
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("demo-membership"));
        preferences_->setString(
            DefaultTemplateService::kDataKey,
            QStringLiteral(
                R"({"id":"demo-membership","name":"Gym membership","type":"generic","userId":"demo-owner"})"));
        preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    }

    static Json readRequests(bool clear)
    {
        HttpClient http;
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/readCounts"));
        const Json body = {{"requests", true}, {"clear", clear}};
        const HttpResponse answer = runTask(http.postJson(url, body, headers));
        return parseJson(answer.body).value_or(Json::object());
    }
};

TEST_F(StartUpReads, AStoredSessionReadsTheOwnersDataOnceUpToTheLoadedShell)
{
    signInAsOwner();
    drainEvents(6);
    readRequests(true);

    start();
    ASSERT_TRUE(waitForLocation("/members")) << context_->router->location().toStdString();
    ASSERT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->frame(); }));
    UserDataProvider* user = userDataProviderOf(context_);
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(waitFor([&] { return user->isSettled(); }));
    drainEvents(6);

    const Json owner = readRequests(false).value("demo-owner", Json::object());
    for (const char* target : {"users/demo-owner", "employees", "memberships", "/api/account/nfc-key"}) {
        EXPECT_EQ(owner.value(target, std::int64_t(0)), 1) << target << " in " << owner.dump();
    }
}

} // namespace
} // namespace merovin::test
