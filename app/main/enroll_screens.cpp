/*
 * Gathers what the sign-up hub needs from the context and builds its page. Holders and preferences
 * are taken over as they stand, while permission checks and form requests go back to the sign-in
 * state on each call. Parts that depend on a signed-in person or on clients stay at their defaults
 * when those are missing.
 */
#include "app/main/enroll_screens.h"

#include "app/main/poster_print_dialog.h"
#include "app/models/enroll_qr_brand.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/locations_provider.h"
#include "app/screens/enroll/desktop_enroll_screen.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/scope_link.h"
#include "platform/http/http_client.h"
#include "platform/os/share_sheet.h"

#include <QPointer>
#include <QStandardPaths>

namespace merovin {

namespace {

// The image at a web address; a null image on any failure.
QCoro::Task<QImage> loadImage(std::shared_ptr<CloudClients> clients, QString url)
{
    QImage image;
    try {
        const HttpResponse response = co_await clients->http().get(QUrl(url));
        // Statuses from 300 up, such as 404, leave the image null, as do bytes that fromData
        // cannot decode.
        if (response.status < 300) {
            image = QImage::fromData(response.body);
        }
    } catch (const std::exception&) {
    }
    co_return image;
}

} // namespace

EnrollHubServices enrollHubServices(AppContext& context)
{
    EnrollHubServices services;
    services.templates = context.templates();
    services.selection = context.templateSelection();
    services.locations = context.holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"));
    services.preferences = context.preferences;
    services.print = createDialogPrintSink();
    services.share = createSystemShareSheet();
    // Only the path is put together here; no folder is created.
    services.exportFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/signup-posters");
    services.enrollHost = enrollHostOfBuild();
    // The closures copy this guarded pointer and test it on each call: once the sign-in state has
    // gone, permissions answer false and the form writer gets no client.
    QPointer<SignInState> person(context.signIn());
    if (person) {
        services.hasMembershipPermission = [person](const QString& permission) {
            return person && person->hasMembershipPermission(permission);
        };
        services.forms = EnrollFormWriter(
            [person]() -> std::optional<AuthedHttp> { return person ? person->authedHttp() : std::nullopt; });
        // Read once, while the services are built; a later change to the user document does not
        // reach this country value.
        if (const std::optional<Json> user = person->userDocument()) {
            if (const auto country = jsonString(*user, "country")) {
                services.country = QString::fromStdString(*country);
            }
        }
    }
    // The loader holds its own share of the clients, so they outlast any image request still
    // running.
    std::shared_ptr<CloudClients> clients = context.clients;
    if (clients) {
        services.loadImage = [clients](QString url) { return loadImage(clients, url); };
    }
    return services;
}

QWidget* desktopEnrollPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new DesktopEnrollScreen(enrollHubServices(*request.context));
}

} // namespace merovin
