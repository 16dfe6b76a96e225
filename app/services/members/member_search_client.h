#pragma once

#include "app/config/search_options.h"
#include "platform/search/search_client.h"

#include <memory>

namespace merovin {

class CloudClients;

// The hosted search client of the member index at the build's search host with its application id and
// search-only key; only the local sandbox is also sent the signed-in person's ID token with each query.
std::shared_ptr<search::SearchClient> makeMemberSearchClient(const CloudClients& clients, const SearchOptions& options);

} // namespace merovin
