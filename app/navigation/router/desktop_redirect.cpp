/*
 * Builds the function the router asks before each commit. It gathers the sign-in, onboarding and
 * template answers asynchronously, then hands them to desktopAuthRedirect as plain flags.
 */
#include "app/navigation/router/desktop_redirect.h"

#include "app/log/log_categories.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/desktop_auth_redirect.h"
#include "app/services/auth/session_account.h"
#include "app/services/templates/default_template_service.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QDebug>
#include <QPointer>

namespace merovin {

Router::Redirect makeDesktopRedirect(AppContext& context)
{
    // The returned function can outlive the context, so it holds a weak pointer and tests it on
    // entry.
    QPointer<AppContext> guard(&context);
    return [guard](QString location) -> QCoro::Task<std::optional<QString>> {
        if (!guard) {
            throw Error({"shell", "closing"}, "the application context is gone");
        }
        SignInState* user = guard->signIn();
        const bool signedIn = user != nullptr && user->signedIn();
        qCDebug(lcRouter).noquote() << "redirect for " + location + (signedIn ? " (signed in)" : " (signed out)");
        // Signed out is answered without any wait, since login takes precedence over the other two
        // flags.
        if (!signedIn) {
            co_return desktopAuthRedirect({false, false, false}, location);
        }
        const std::optional<QString> signedInUser = signedInUserId(guard->clients.get());
        // A QCoro task runs from its creation, so this read proceeds while the account and
        // template are being checked.
        QCoro::Task<bool> onboarding = user->needsOnboarding();
        const std::optional<QString> acting = co_await user->resolveActingAccountId();
        // The user's own id stands in when no acting account was resolved.
        const std::optional<QString> accountId = acting ? acting : signedInUser;
        bool hasDefault = false;
        try {
            QCoro::Task<bool> checking = DefaultTemplateService::hasSelectedDefaultTemplate(accountId);
            hasDefault = co_await std::move(checking);
        } catch (const std::exception&) {
            // hasDefault stays false here, so an onboarded user is led to "/template-picker".
            qCDebug(lcRouter).noquote() << "default template check failed: " + exceptionText(std::current_exception());
        }
        const bool needsOnboarding = co_await std::move(onboarding);
        co_return desktopAuthRedirect({true, needsOnboarding, hasDefault}, location);
    };
}

} // namespace merovin
