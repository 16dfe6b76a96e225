#pragma once

#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merovin {
class HttpClient;
}

namespace merovin::search {

// The hosted search service; application id and search-only key are settings of the build. The default
// base URL is a local sandbox; the real service is https://{applicationId}-dsn.algolia.net.
struct SearchSettings {
    QString baseUrl = QStringLiteral("http://127.0.0.1:8080");
    QString applicationId;
    QString apiKey;
    qint64 requestTimeoutMs = 15000;
};

// One search: text and facet filters ("attribute:value"; the outer list is AND, each group an OR).
struct SearchRequest {
    std::string indexName = "members";
    std::string query;
    std::vector<std::string> facetFilters;
    std::vector<std::vector<std::string>> facetFilterGroups;
    bool clickAnalytics = false;
    std::optional<int> hitsPerPage; // the service's default when not set
    int64_t page = 0;
};

struct SearchResponse {
    int64_t nbHits = 0;
    int64_t page = 0;
    int64_t nbPages = 0;
    std::vector<Json> hits; // the record's attributes plus "objectID"
};

// A failed search: the HTTP status (0 when the service could not be reached: the message says
// "network") and the service's message. The failure code is {"search", "network"} for status 0, else
// {"search", "status"}.
class SearchError : public Error {
public:
    SearchError(int status, const std::string& message)
        : Error({"search", status == 0 ? "network" : "status"},
                "search failed (" + std::to_string(status) + "): " + message),
          status_(status)
    {
    }
    int status() const { return status_; }

private:
    int status_;
};

// Gives the signed-in user's ID token; the sandbox scopes the results by it.
using SearchTokenProvider = std::function<QCoro::Task<std::string>()>;

class SearchClient {
public:
    SearchClient(SearchSettings settings, SearchTokenProvider tokens = {});
    ~SearchClient();

    QCoro::Task<SearchResponse> search(SearchRequest request);

    // The body of a query: {"query", "facetFilters", "clickAnalytics", "hitsPerPage", "page"}.
    static Json requestBody(const SearchRequest& request);

private:
    SearchSettings settings_;
    SearchTokenProvider tokens_;
    std::unique_ptr<HttpClient> http_;
};

} // namespace merovin::search
