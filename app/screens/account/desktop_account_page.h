#pragma once

#include "app/screens/account/account_settings_screen.h"

#include <QPointer>
#include <QWidget>

namespace merovin {

class UserDataProvider;

// The page at /settings/account: the account screen in the hosted column for the signed-in person (editing
// only outside an employee session); nothing while nobody is signed in. Rebuilds when the user data notifies.
class DesktopAccountPage : public QWidget {
    Q_OBJECT
public:
    DesktopAccountPage(QPointer<UserDataProvider> provider, AccountSettingsScreen::SignOut signOut,
                       std::shared_ptr<MetaConnectionService> meta = nullptr, QWidget* parent = nullptr);

private:
    void rebuild();

    QPointer<UserDataProvider> provider_;
    AccountSettingsScreen::SignOut signOut_;
    std::shared_ptr<MetaConnectionService> meta_;
    QPointer<QWidget> content_;
    std::optional<QString> shownFor_;
    bool shownCanEdit_ = false;
};

} // namespace merovin
