#include "demo_root_fixture.h"

#include "app/main/route_pages.h"
#include "app/main/settings_screens.h"
#include "app/screens/settings/settings_screen.h"

namespace merovin::test {
namespace {

class SettingsGates : public DemoRootFixture {};

bool shows(const SettingsScreen& page, SettingsRowId row)
{
    for (const SettingsSectionSpec& section : page.layoutShown()) {
        if (section.rows.contains(row)) {
            return true;
        }
    }
    return false;
}

TEST_F(SettingsGates, TheSettingsPageOfASignedInCollaboratorHidesTheOwnersRows)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    runTask(
        AuthService::signInWithPassword(QStringLiteral("staff@demo.merovin.test"), QStringLiteral("demo-staff-pass")));
    SignInState* user = context_->signIn();
    ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    ASSERT_EQ(user->sessionKind(), SessionKind::collaborator);

    RoutePageRequest request;
    request.context = context_;
    std::unique_ptr<QWidget> widget(settingsPage(request));
    auto* page = qobject_cast<SettingsScreen*>(widget.get());
    ASSERT_NE(page, nullptr);
    drainEvents(2);
    for (const SettingsRowId row :
         {SettingsRowId::signUp, SettingsRowId::companies, SettingsRowId::teamMembers, SettingsRowId::invoices}) {
        EXPECT_FALSE(shows(*page, row)) << toString(row).toStdString();
    }
    EXPECT_TRUE(shows(*page, SettingsRowId::locations));
}

} // namespace
} // namespace merovin::test
