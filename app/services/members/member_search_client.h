#pragma once

#include "platform/search/search_client.h"

#include <memory>

namespace merovin {

class CloudClients;

// The hosted search client of the member index, sending the signed-in user's ID token with each query.
std::shared_ptr<search::SearchClient> makeMemberSearchClient(const CloudClients& clients);

} // namespace merovin
