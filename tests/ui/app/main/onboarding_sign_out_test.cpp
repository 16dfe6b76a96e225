/*
 * Takes a fresh account from sign-in to onboarding and out again through the avatar menu, with
 * mouse events on the button and on a menu row. Waits on the router's location join the steps, and
 * the end is checked in both the auth session and the widget tree.
 */
#include "app/widgets/account/account_avatar_button.h"
#include "demo_root_fixture.h"
#include "platform/firebase/firestore/firestore.h"

#include <QMenu>
#include <QWidgetAction>

namespace merovin::test {
namespace {

using OnboardingSignOut = DemoRootFixture;

// A new account lands on onboarding; Logout in its avatar menu leaves the page at once, the menu's button with
// it, and the program carries on to the sign-in page.
TEST_F(OnboardingSignOut, LogoutFromTheAvatarMenuLandsOnTheSignInPage)
{
    // A new document id makes the address unique, so a repeated run does not meet an account made
    // earlier.
    const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@desk.example";
    createLogin(email, QStringLiteral("secret-1"));
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    runTask(AuthService::signInWithPassword(context_->clients, email, QStringLiteral("secret-1")));
    ASSERT_TRUE(waitForLocation("/onboarding")) << context_->router->location().toStdString();

    AccountAvatarButton* avatar = nullptr;
    ASSERT_TRUE(waitFor([&] {
        avatar = root_->findChild<AccountAvatarButton*>(QStringLiteral("account-avatar-button"));
        return avatar != nullptr && avatar->isVisible() && !avatar->rect().isEmpty();
    }));
    QTest::mouseClick(avatar, Qt::LeftButton);
    QMenu* menu = avatar->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible() && !menu->actions().isEmpty(); }));
    // Logout is taken to be the last entry. Its row has a geometry to click once the menu is
    // shown, hence the wait above.
    QAction* logout = menu->actions().last();
    const QRect row = menu->actionGeometry(logout);
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(menu, Qt::LeftButton, {}, row.center());

    ASSERT_TRUE(waitForLocation("/login")) << context_->router->location().toStdString();
    EXPECT_FALSE(FirebaseApp::instance().auth().currentUser().has_value());
    // Looked up again, because `avatar` may point to a deleted button by now.
    EXPECT_EQ(root_->findChild<AccountAvatarButton*>(QStringLiteral("account-avatar-button")), nullptr);
}

} // namespace
} // namespace merovin::test
