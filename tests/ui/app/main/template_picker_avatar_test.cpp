/*
 * Checks that a signed-in user can change accounts and log out from the avatar menu on the
 * template picker. The test works through real clicks: it finds the avatar button, opens its menu,
 * clicks a row by position and waits until user data, account and route agree. The steps build on
 * one another, so the order of the choices matters.
 */
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/user_data_provider.h"
#include "app/widgets/account/account_avatar_button.h"
#include "app/widgets/account/account_switch.h"
#include "demo_root_fixture.h"

#include <QMenu>

namespace merovin::test {
namespace {

class TemplatePickerAvatar : public DemoRootFixture {
protected:
    // The picker's avatar button once it can be clicked.
    AccountAvatarButton* pickerAvatar()
    {
        // Looked up anew on each poll, as the picker may not be built yet. The value returned is
        // the one from the last poll, null if the screen or its button was missing.
        AccountAvatarButton* avatar = nullptr;
        waitFor([&] {
            auto* picker = root_->findChild<TemplatePickerScreen*>(QStringLiteral("template-picker-screen"));
            avatar =
                picker ? picker->findChild<AccountAvatarButton*>(QStringLiteral("account-avatar-button")) : nullptr;
            return avatar != nullptr && avatar->isVisible() && !avatar->rect().isEmpty();
        });
        return avatar;
    }

    // Opens the avatar menu with a click and clicks the entry with `value` ("logout", "account:<id>").
    void chooseFromMenu(const QString& value)
    {
        AccountAvatarButton* avatar = pickerAvatar();
        ASSERT_NE(avatar, nullptr);
        const QList<AvatarMenuEntry> entries = avatar->entries();
        const auto entry =
            std::find_if(entries.cbegin(), entries.cend(), [&](const AvatarMenuEntry& e) { return e.value == value; });
        ASSERT_NE(entry, entries.cend()) << value.toStdString();
        QTest::mouseClick(avatar, Qt::LeftButton);
        QMenu* menu = avatar->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitFor([&] { return menu->isVisible() && menu->actions().size() == entries.size(); }));
        // The row is found by index: entries and menu actions run in the same order, so the entry
        // at position 1 is clicked at the geometry of action 1. The size check above keeps the
        // index in range.
        const QRect row = menu->actionGeometry(menu->actions().at(int(entry - entries.cbegin())));
        ASSERT_FALSE(row.isEmpty());
        QTest::mouseClick(menu, Qt::LeftButton, {}, row.center());
    }

    std::optional<QString> currentAccount() { return currentAccountIdOf(userDataProviderOf(context_)); }

    // True only once loading has ended, the account matches and the route is the picker, all in
    // the same poll. With no current account the optional is empty and equals no string, so the
    // wait goes on.
    bool settledOn(const QString& account)
    {
        UserDataProvider* user = userDataProviderOf(context_);
        return waitFor([&] {
            return !user->isLoading() && currentAccount() == account &&
                   context_->router->location() == QLatin1String("/template-picker");
        });
    }
};

// The picker stands outside the shell; its avatar menu is the way to another account and back, and out.
TEST_F(TemplatePickerAvatar, SwitchesToTheOtherAccountAndBackThenLogsOut)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    signInAsOwner();
    ASSERT_TRUE(settledOn(QStringLiteral("demo-owner"))) << context_->router->location().toStdString();

    chooseFromMenu(QStringLiteral("account:demo-partner"));
    ASSERT_TRUE(settledOn(QStringLiteral("demo-partner")))
        << currentAccount().value_or(QStringLiteral("none")).toStdString();
    // The choice is stored per signed-in owner, with the owner's id in the key. A missing entry
    // becomes an empty string and fails the comparison.
    EXPECT_EQ(preferences_->getString(QStringLiteral("actingAccountId_demo-owner")).value_or(QString()),
              QStringLiteral("demo-partner"));

    chooseFromMenu(QStringLiteral("account:demo-owner"));
    ASSERT_TRUE(settledOn(QStringLiteral("demo-owner")))
        << currentAccount().value_or(QStringLiteral("none")).toStdString();

    chooseFromMenu(QStringLiteral("logout"));
    ASSERT_TRUE(waitForLocation("/login")) << context_->router->location().toStdString();
    EXPECT_FALSE(FirebaseApp::instance().auth().currentUser().has_value());
}

} // namespace
} // namespace merovin::test
