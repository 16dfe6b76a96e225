/*
 * Builds the reader pages by gathering the context's holders into one ReaderScreenServices value
 * that each screen receives. Both page builders go through readerScreenServicesOf, which finds the
 * reader's provider with readerProviderOf and adds preferences and navigation.
 */
#include "app/main/reader_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/card_reader_hook.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/reader/card_reader_settings_screen.h"
#include "app/screens/reader/reader_pass_type_priority_screen.h"
#include "app/screens/reader/reader_screen_services.h"

namespace merovin {

CardReaderProvider* readerProviderOf(AppContext* context)
{
    // The context exposes the reader by a general hook type; the cast gives null for a null hook
    // as well as for one of another class, so one check below covers both.
    auto* hook = context != nullptr ? qobject_cast<CardReaderHook*>(context->reader()) : nullptr;
    return hook != nullptr ? hook->provider() : nullptr;
}

ReaderScreenServices readerScreenServicesOf(AppContext* context)
{
    if (context == nullptr) {
        return {};
    }
    ReaderScreenServices services = ReaderScreenServices::of(readerProviderOf(context), userDataProviderOf(context),
                                                             context->templates(), context->templateSelection());
    services.preferences = context->preferences;
    // The closure may outlive the router, so it holds a QPointer, which turns null when the router
    // is destroyed; navigating then does nothing.
    QPointer<Router> router = context->router;
    services.navigate = [router](const QString& location) {
        if (router) {
            router->go(location);
        }
    };
    return services;
}

QWidget* cardReaderSettingsPage(const RoutePageRequest& request)
{
    return new DesktopCardReaderSettingsScreen(readerScreenServicesOf(request.context));
}

QWidget* readerPassTypePriorityPage(const RoutePageRequest& request)
{
    return new ReaderPassTypePriorityScreen(readerScreenServicesOf(request.context));
}

} // namespace merovin
