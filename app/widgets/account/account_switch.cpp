/*
 * Finds the acting account and moves the app to another one, either directly or through a sheet
 * that asks which. The sheet's answer passes through a check against the current account, then
 * into the switch, which clears the selection, waits for the account change and navigates last.
 */
#include "app/widgets/account/account_switch.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/widgets/account/account_switcher_sheet.h"
#include "platform/async/task_scope.h"

namespace merovin {

std::optional<QString> currentAccountIdOf(const UserDataProvider* provider)
{
    if (!provider) {
        return std::nullopt;
    }
    // An empty result means there is no provider, or whatever empty id the provider itself
    // reports.
    return provider->isCollaborator() ? provider->actingAccountId() : provider->effectiveUserId();
}

QCoro::Task<> openAccount(AccountSwitchContext context, QString accountId)
{
    if (context.selection && context.selection->selectedTemplateId()) {
        context.selection->clearSelection();
    }
    if (context.provider) {
        co_await context.provider->switchAccount(accountId);
    }
    if (context.navigate) {
        context.navigate(QStringLiteral("/template-picker"));
    }
}

QCoro::Task<> showAccountSwitcherSheet(QWidget* context, AccountSwitchContext switching)
{
    // Guarded because the view can be destroyed while the sheet is awaited.
    QPointer<QWidget> view(context);
    QPointer<UserDataProvider> provider = switching.provider;
    QCoro::Task<std::optional<QString>> sheet =
        showMerovinSheet<QString>(context, [provider]() -> QWidget* { return new AccountSwitcherSheet(provider); });
    const std::optional<QString> chosen = co_await std::move(sheet);
    // With no current account the comparison is unequal, so a choice still switches. This reads
    // switching before it is moved below.
    if (!chosen || !view || *chosen == currentAccountIdOf(switching.provider)) {
        co_return;
    }
    // The switch leaves the page (the view with it) and runs to its end in the application's scope.
    QCoro::Task<> switchingTask = TaskScope::application().run(
        [switching = std::move(switching), id = *chosen] { return openAccount(switching, id); });
    co_await std::move(switchingTask);
}

} // namespace merovin
