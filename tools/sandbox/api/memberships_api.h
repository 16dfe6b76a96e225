#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>
#include <optional>

namespace merovin::sandbox {

// GET /api/memberships for the signed-in person (bearer ID token, no account header): its active `memberships`,
// each with `companyName`, the business name in the users document of the account it works in, when there is
// one. 401 without a valid token; none for another path.
class MembershipsApi {
public:
    MembershipsApi(DocumentStore& documents, CallerResolver& callers) : documents_(documents), callers_(callers) {}

    // `segments`: the whole decoded path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

private:
    DocumentStore& documents_;
    CallerResolver& callers_;
};

} // namespace merovin::sandbox
