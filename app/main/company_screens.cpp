#include "app/main/company_screens.h"

#include "app/main/standard_holders.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/companies_live_list.h"
#include "app/providers/company_document.h"
#include "app/screens/companies/companies_screen.h"
#include "app/screens/companies/company_detail_screen.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/os/file_picker.h"
#include "platform/os/url_launcher.h"

#include <QPointer>

namespace merovin {

namespace {

CompaniesScreenServices servicesOf(AppContext& context)
{
    CompaniesScreenServices services;
    SignInState* user = context.signIn();
    services.account = user != nullptr ? user->accountSource() : nullptr;
    QPointer<SignInState> session = user;
    // Read at each call, so a change of session shows without rebuilding the page; once the
    // sign-in state is deleted the answer is none.
    services.session = [session] { return session ? session->sessionKind() : SessionKind::none; };
    std::shared_ptr<CloudClients> clients = context.clients;
    if (clients && clients->isInitialized()) {
        // Left unset when the clients are not initialised. When set, it holds the clients alive
        // and gives no API client while nobody is signed in.
        services.apiFor = [clients](const QString& accountId) -> std::optional<AuthedHttp> {
            if (!clients->currentUser()) {
                return std::nullopt;
            }
            return clients->userApi(accountId);
        };
    }
    QPointer<AppContext> owner = &context;
    services.go = [owner](const QString& path) {
        if (owner && owner->router) {
            owner->router->go(path);
        }
    };
    services.browser = std::shared_ptr<UrlLauncher>(createSystemUrlLauncher());
    services.files = std::shared_ptr<FilePicker>(createSystemFilePicker());
    return services;
}

} // namespace

QWidget* companiesPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new CompaniesScreen(new CompaniesLiveList(documentStoreOf(*request.context)), servicesOf(*request.context));
}

QWidget* companyDetailPage(const RoutePageRequest& request)
{
    const auto id = request.match.parameters.find(QStringLiteral("companyId"));
    // The id is tested against the end here because it is dereferenced below; a route without
    // companyId is treated like a missing context.
    if (request.context == nullptr || id == request.match.parameters.end()) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new CompanyDetailScreen(new CompanyDocument(documentStoreOf(*request.context), id->second),
                                   servicesOf(*request.context));
}

} // namespace merovin
