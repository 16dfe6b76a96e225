#pragma once

#include "app/screens/account/account_settings_screen.h"
#include "app/screens/screen_base.h"

#include <QPointer>
#include <memory>

namespace merovin {

class SocialConnections;
class UserDataProvider;

// The page at /settings/account: the account screen in the hosted column for the signed-in person (editing
// only outside an employee session); nothing while nobody is signed in. Builds the screen anew only when the
// person or their editing right changes (the screen follows the user data by itself).
class DesktopAccountPage : public ScreenBase {
    Q_OBJECT
public:
    DesktopAccountPage(QPointer<UserDataProvider> provider, AccountSettingsScreen::SignOut signOut,
                       std::shared_ptr<SocialConnections> social = nullptr, QWidget* parent = nullptr);

private:
    void refresh() override;

    QPointer<UserDataProvider> provider_;
    AccountSettingsScreen::SignOut signOut_;
    std::shared_ptr<SocialConnections> social_;
};

} // namespace merovin
