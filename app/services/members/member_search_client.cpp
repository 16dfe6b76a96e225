/*
 * Builds the member index's search client from the build's options, adding a token callback in the
 * sandbox case.
 */
#include "app/services/members/member_search_client.h"

#include "app/services/cloud/cloud_clients.h"

namespace merovin {

std::shared_ptr<search::SearchClient> makeMemberSearchClient(const CloudClients& clients, const SearchOptions& options)
{
    search::SearchSettings settings;
    settings.baseUrl = options.baseUrl;
    settings.applicationId = options.applicationId;
    settings.apiKey = options.apiKey;
    if (!options.sandbox) {
        return std::make_shared<search::SearchClient>(settings);
    }
    const AuthedHttp::IdTokenSource tokens = clients.idTokens();
    // Captures a copy of the token source, not `clients`, which is only a reference here. With no
    // token the callback gives an empty string.
    return std::make_shared<search::SearchClient>(settings, [tokens]() -> QCoro::Task<std::string> {
        const std::optional<QString> token = co_await tokens();
        co_return token ? token->toStdString() : std::string();
    });
}

} // namespace merovin
