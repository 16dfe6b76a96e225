/*
 * Logs out in a fixed order: take the navigation, run the clears, wait for the sign-out in the
 * application's scope, then navigate. A step that throws a std::exception in the clears or the
 * sign-out is logged and the next one still runs.
 */
#include "app/screens/mobile/template_wizard/wizard_logout.h"

#include "app/log/log_categories.h"
#include "platform/async/task_scope.h"

namespace merovin {

QCoro::Task<> runWizardLogout(WizardLogoutSteps steps)
{
    // Without takeRouter this is an empty function, which is why it is tested before the call at
    // the end.
    const std::function<void(const QString&)> navigate = steps.takeRouter ? steps.takeRouter() : nullptr;
    for (const std::function<void()>& clear : steps.clears) {
        try {
            clear();
        } catch (const std::exception& error) {
            qCDebug(lcShell).noquote() << "Wizard: a log-out step failed:" << error.what();
        }
    }
    if (steps.signOut) {
        try {
            auto signOut = steps.signOut;
            co_await TaskScope::application().run([signOut]() { return signOut(); });
        } catch (const std::exception& error) {
            qCDebug(lcShell).noquote() << "Wizard: sign-out failed:" << error.what();
        }
    }
    if (navigate) {
        navigate(QStringLiteral("/login"));
    }
}

} // namespace merovin
