#pragma once

#include "app/widgets/account/account_switch.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <QMenu>

namespace merovin {

// One entry of the avatar menu.
struct AvatarMenuEntry {
    enum class Kind { email, divider, account, logout };
    Kind kind;
    QString value; // "logout", "account:<id>", else empty
    QString label;
    bool current = false;
};

// The entries: the e-mail (when known), a divider, the switchable accounts and a divider when there are at
// least two, then logout.
QList<AvatarMenuEntry> avatarMenuEntries(const std::optional<QString>& email, const QStringList& accountIds,
                                         const std::function<QString(const QString&)>& accountName,
                                         const std::optional<QString>& currentAccountId, const QString& logoutLabel);

// The signed-in person's avatar in a top bar; pressing it opens the menu with the e-mail, the switchable
// accounts and logout. A choice runs once the menu has finished with the click; logout and the switch to another
// account (openAccount) run in the application's scope: both leave the page, and the button and menu with it.
class AccountAvatarButton : public QWidget {
    Q_OBJECT
public:
    // `signOut` runs for logout (the identity sign-out when none).
    AccountAvatarButton(AccountSwitchContext switching, std::function<QCoro::Task<>()> signOut = {},
                        QWidget* parent = nullptr);

    QList<AvatarMenuEntry> entries() const;
    // Acts as a choice of the menu entry with that value.
    void choose(const QString& value);
    QMenu* menu() const { return menu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openMenu();

    AccountSwitchContext switching_;
    std::function<QCoro::Task<>()> signOut_;
    QPointer<QMenu> menu_;
};

} // namespace merovin
