#include "app/main/activity_screens.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/main/location_screens.h"
#include "app/models/entry_footage.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/entry_log_holder.h"
#include "app/providers/locations_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/activity/entry_log_locations.h"
#include "app/screens/activity/entry_logs_screen.h"
#include "app/screens/cameras/entry_footage_button.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/scan/scan_events_service.h"
#include "platform/async/clock.h"

#include <QPointer>

namespace merovin {

QWidget* entryLogsPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    EntryLogsScreenServices services;
    SignInState* user = context->signIn();
    services.account = user != nullptr ? user->accountSource() : nullptr;
    services.templates = context->templates();
    services.selection = context->templateSelection();
    // Null when the cloud clients are missing or not initialised; the entry holder and the scan
    // events service are built either way and receive that null.
    firestore::Firestore* db =
        context->clients && context->clients->isInitialized() ? &context->clients->firestore() : nullptr;
    services.entries = std::make_unique<EntryLogHolder>(db);
    if (auto* holder = context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))) {
        QPointer<LocationsProvider> locations(holder);
        services.locationsHolder = holder;
        QPointer<UserDataProvider> person(userDataProviderOf(context));
        const CameraSessionSource cameras = cameraSessionsOf(request);
        // Runs for one scan event at a time, after this function has returned, so it captures
        // guarded pointers and a copy of the camera source. A null result means the event gets no
        // footage button.
        services.footageCell = [locations, person, cameras](const ScanEvent& event) -> QWidget* {
            // The cameras are the locations': a team member needs to see those.
            if (person && !person->hasMembershipPermission(QStringLiteral("locations.view"))) {
                return nullptr;
            }
            // Locations and the current time are read at the call, so the same event can give a
            // different answer later; with the provider gone the list is empty.
            const std::optional<EntryFootage> footage = EntryFootage::of(
                event, locations ? locations->locations() : std::vector<Location>(), Clock::instance().nowMs());
            if (!footage) {
                return nullptr;
            }
            const auto failed = [](QWidget* context, const QString& message) {
                MerovinToastOptions options;
                options.tone = MerovinToastTone::error;
                showMerovinToast(context, message, options);
            };
            return new EntryFootageButton(*footage, failed, cameras);
        };
        services.locations = [locations] {
            return entryLogLocationsOf(locations ? locations->locations() : std::vector<Location>());
        };
    }
    auto events = std::make_shared<ScanEventsService>(db);
    // The closure shares ownership of the service, which would otherwise be destroyed when this
    // function returns.
    services.memberForPass = [events](QString passId, QString templateId) {
        return events->memberForPass(passId, templateId);
    };
    QPointer<AppContext> guard(context);
    services.navigate = [guard](const QString& location) {
        if (guard && guard->router != nullptr) {
            guard->router->go(location);
        }
    };
    return new EntryLogsScreen(std::move(services));
}

} // namespace merovin
