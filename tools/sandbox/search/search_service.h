#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>

namespace merovin::sandbox {

// The hosted search query API for the index `members`, answered from the `members` documents.
// The caller proves its account with its ID token in X-Merovin-Id-Token; only members of accounts it may
// act in are ever searched. Application id and key are checked when configured.
class SearchService {
public:
    SearchService(DocumentStore& documents, CallerResolver& callers, QString applicationId, QString apiKey);

    // `segments`: the decoded path segments after "1".
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);

    // One query of index `members` for the caller; `params` holds query, facetFilters, hitsPerPage, page.
    // Throws std::invalid_argument on facet filters nested deeper than two levels or holding non-strings.
    Json search(const Caller& caller, const Json& params);

    // The same by reading and matching every member of the accounts: the paths in order (for what the index
    // cannot answer, and to compare it with).
    std::vector<std::string> scan(const std::vector<std::string>& accounts, const QStringList& words,
                                  const Json& facetFilters);

private:
    DocumentStore& documents_;
    CallerResolver& callers_;
    QString applicationId_;
    QString apiKey_;
};

// A request's parameters: the JSON members, with those of a URL-encoded "params" string merged in
// (facetFilters and numbers there are JSON texts). Throws std::invalid_argument when facetFilters there is
// a JSON list that does not parse (malformed or nested too deep).
Json searchParameters(const Json& body);

} // namespace merovin::sandbox
