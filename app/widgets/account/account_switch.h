#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace merovin {

class GlobalTemplateProvider;
class UserDataProvider;

// What a switch of the acting account touches: the user data holder, the template selection and the
// router's navigation. Any of them may be missing.
struct AccountSwitchContext {
    QPointer<UserDataProvider> provider;
    QPointer<GlobalTemplateProvider> selection;
    std::function<void(const QString& location)> navigate;
};

// The acting account in a collaborator session, else the effective account; none while unknown.
std::optional<QString> currentAccountIdOf(const UserDataProvider* provider);

// Clears a template selection, switches the holder's account (remembered, reset, reloaded) and then
// navigates to /template-picker, also when the reload failed.
QCoro::Task<> openAccount(AccountSwitchContext context, QString accountId);

// Opens the switcher sheet over `context` and switches (in the application's scope: the switch leaves the page)
// when another account than the current one is chosen while the view still exists.
QCoro::Task<> showAccountSwitcherSheet(QWidget* context, AccountSwitchContext switching);

} // namespace merovin
