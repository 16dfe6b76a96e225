#include "app/services/members/member_search_client.h"

#include "app/config/auth_endpoints.h"
#include "app/services/cloud/cloud_clients.h"

namespace merovin {

std::shared_ptr<search::SearchClient> makeMemberSearchClient(const CloudClients& clients)
{
    search::SearchSettings settings;
    // The search host of this build is the back end's; the application id and search key stay unset there.
    settings.baseUrl = AuthEndpoints::current().backendUrl;
    const AuthedHttp::IdTokenSource tokens = clients.idTokens();
    return std::make_shared<search::SearchClient>(settings, [tokens]() -> QCoro::Task<std::string> {
        const std::optional<QString> token = co_await tokens();
        co_return token ? token->toStdString() : std::string();
    });
}

} // namespace merovin
