/*
 * Builds the onboarding, message preferences, settings and account pages by filling a services
 * struct, or constructor arguments, from the route's context. The pages get callbacks in place of
 * direct access to the context, and these hold weak pointers to the run's objects, so a call made
 * after one is gone falls back to a default or does nothing. A missing context is tolerated: the
 * page is still built, with fewer services.
 */
#include "app/main/settings_screens.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/main/account_switching.h"
#include "app/main/main_shell.h"
#include "app/main/reader_screens.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/onboarding/onboarding_form.h"
#include "app/providers/settings/startup_switch.h"
#include "app/providers/social_connections.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/account/desktop_account_page.h"
#include "app/screens/onboarding/onboarding_screen.h"
#include "app/screens/reader/reader_screen_services.h"
#include "app/screens/settings/message_preferences_screen.h"
#include "app/screens/settings/settings_rules.h"
#include "app/screens/settings/settings_screen.h"
#include "app/services/auth/auth_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/messaging/messaging_settings_service.h"

namespace merovin {

// The onboarding form and the account switching work on the same user data provider, so what one
// changes the other sees. The form is made anew for each page.
QWidget* onboardingPage(const RoutePageRequest& request)
{
    OnboardingScreenServices services;
    services.switching = accountSwitchingOf(request.context);
    services.onboarding = std::make_shared<OnboardingForm>(services.switching.provider);
    // Held weakly because the page's callback can be called after the router is destroyed;
    // refreshing then does nothing.
    QPointer<Router> router = request.context ? request.context->router : nullptr;
    services.refreshRouter = [router] {
        if (router) {
            router->refresh();
        }
    };
    return new OnboardingScreen(services);
}

QWidget* messagePreferencesPage(const RoutePageRequest& request)
{
    MessagePreferencesScreenServices services;
    services.user = accountSwitchingOf(request.context).provider;
    // The price list of the signed-in user's client.
    const QPointer<UserDataProvider> user = services.user;
    // The client is asked for when the rates are fetched, not when the page is built, so a later
    // sign-in is picked up. Without a user the rates are requested with no client.
    services.rates = [user] { return messagingRates(user ? user->authedHttp() : std::optional<AuthedHttp>()); };
    return new MessagePreferencesScreen(std::move(services));
}

QWidget* settingsPage(const RoutePageRequest& request)
{
    SettingsScreenServices services;
    AppContext* context = request.context;
    services.switching = accountSwitchingOf(context);
    services.startup = std::make_shared<StartupSwitch>();
    // Only the account switching and the startup switch are set without a context; the other
    // services keep their defaults.
    if (context) {
        services.templates = context->holderAs<TemplatesProvider>(QStringLiteral("TemplatesProvider"));
        services.localization = context->holderAs<LocalizationProvider>(QStringLiteral("LocalizationProvider"));
        QPointer<ReaderHook> reader = context->reader();
        services.readerConnected = [reader] { return reader && reader->isConnected(); };
        services.readerChanges = reader;
        const ReaderScreenServices readerState = readerScreenServicesOf(context);
        QPointer<CardReaderProvider> provider = readerState.reader;
        services.readerDisplayName = [provider] { return provider ? provider->readerDisplayName() : QString(); };
        // The services struct is captured by value, so its callbacks for the saved order and the
        // template list stay usable after this function returns. No reader means no warning.
        services.readerAppleSlotsWarning = [readerState]() -> std::optional<QString> {
            if (!readerState.reader) {
                return std::nullopt;
            }
            // A reference into the reader's own plan: use it only within this call and don't keep
            // it.
            const AppleSlotPlan& plan = readerState.reader->appleSlotPlan();
            return appleSlotsWarningText(*lookupAppLocalizations(AppL10n::locale()), plan.skipped,
                                         readerState.reader->isConnected(), readerState.savedReaderOrder(),
                                         plan.slotIds, readerState.templateList());
        };
        services.window = context->window;
        // Kept on the context for the run, so the page opens where it was left.
        const QPointer<AppContext> kept(context);
        // A property never set reads as an invalid variant, whose integer value is 0, so the first
        // visit opens at the top. After a save of 480 the next page built on this context opens at
        // 480.
        services.savedScroll = [kept] { return kept ? kept->property("settingsScroll").toInt() : 0; };
        services.saveScroll = [kept](int value) {
            if (kept) {
                kept->setProperty("settingsScroll", value);
            }
        };
        services.preventSleep = context->preventSleep;
        services.disableUsbSelectiveSuspend = context->disableUsbSelectiveSuspend;
    }
    return new SettingsScreen(services);
}

QWidget* desktopAccountPage(const RoutePageRequest& request)
{
    // The sign-out callback needs the page, yet it is passed to the page's constructor. This
    // shared cell breaks the circle: it is empty now and filled once the page exists. It holds a
    // weak pointer, so the callback does not keep or own the page.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // Signs out through the main shell when the page sits in one.
    std::shared_ptr<CloudClients> clients = request.context ? request.context->clients : nullptr;
    const QPointer<UserDataProvider> provider = accountSwitchingOf(request.context).provider;
    // The provider's own clients come first; the context's serve only when there is no provider.
    const std::shared_ptr<CloudClients> own = provider ? provider->clients() : clients;
    auto social = std::make_shared<SocialConnections>(std::make_shared<MetaConnectionService>(own));
    auto* page = new DesktopAccountPage(
        provider,
        [holder, clients]() -> QCoro::Task<> {
            // Copied into a local so that the page is still tracked, and not owned, across the
            // wait below.
            QPointer<QWidget> self = *holder;
            if (MainShell* shell = self ? MainShell::of(self) : nullptr) {
                co_await shell->safeLogout(self);
                co_return;
            }
            // Taken when the page is gone or sits in no main shell: sign out directly, without the
            // shell's steps.
            co_await AuthService::signOut(clients);
        },
        social);
    *holder = page;
    return page;
}

} // namespace merovin
