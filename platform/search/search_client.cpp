#include "platform/search/search_client.h"

#include "platform/http/http_client.h"

#include <QUrl>

namespace merovin::search {

SearchClient::SearchClient(SearchSettings settings, SearchTokenProvider tokens)
    : settings_(std::move(settings)), tokens_(std::move(tokens)),
      http_(std::make_unique<HttpClient>(QUrl(settings_.baseUrl),
                                         HttpClient::Options{.timeoutMs = settings_.requestTimeoutMs}))
{
}

SearchClient::~SearchClient() = default;

Json SearchClient::requestBody(const SearchRequest& request)
{
    Json body = Json::object();
    body["query"] = request.query;
    Json filters = Json::array();
    for (const auto& filter : request.facetFilters) {
        filters.push_back(filter);
    }
    for (const auto& group : request.facetFilterGroups) {
        Json any = Json::array();
        for (const auto& filter : group) {
            any.push_back(filter);
        }
        filters.push_back(any);
    }
    if (!filters.empty()) {
        body["facetFilters"] = filters;
    }
    if (request.clickAnalytics) {
        body["clickAnalytics"] = true;
    }
    if (request.hitsPerPage) {
        body["hitsPerPage"] = *request.hitsPerPage;
    }
    body["page"] = request.page;
    return body;
}

QCoro::Task<SearchResponse> SearchClient::search(SearchRequest request)
{
    HttpCall call = jsonCall(QByteArrayLiteral("POST"),
                             http_->url({QStringLiteral("1"), QStringLiteral("indexes"),
                                         QString::fromStdString(request.indexName), QStringLiteral("query")}),
                             requestBody(request));
    if (!settings_.applicationId.isEmpty()) {
        call.headers.set(QByteArrayLiteral("X-Algolia-Application-Id"), settings_.applicationId.toUtf8());
    }
    if (!settings_.apiKey.isEmpty()) {
        call.headers.set(QByteArrayLiteral("X-Algolia-API-Key"), settings_.apiKey.toUtf8());
    }
    if (tokens_) {
        const std::string token = co_await tokens_();
        if (!token.empty()) {
            call.headers.set(QByteArrayLiteral("X-Merovin-Id-Token"), QByteArray::fromStdString(token));
        }
    }
    HttpResponse response;
    try {
        response = co_await http_->send(std::move(call));
    } catch (const HttpTimeoutError&) {
        throw SearchError(0, "network request timed out");
    } catch (const HttpError& e) {
        throw SearchError(0, "network error: " + e.message().toStdString());
    }
    auto body = parseJson(response.body);
    if (!response.isSuccess()) {
        const std::string message = body && body->is_object() ? jsonString(*body, "message", "") : std::string();
        throw SearchError(response.status, message.empty() ? "the search service refused the request" : message);
    }
    if (!body || !body->is_object()) {
        throw SearchError(response.status, "the search service answered with a body that is not JSON");
    }
    SearchResponse answer;
    answer.nbHits = jsonInt(*body, "nbHits", 0);
    answer.page = jsonInt(*body, "page", 0);
    answer.nbPages = jsonInt(*body, "nbPages", 0);
    if (const Json* hits = jsonArray(*body, "hits")) {
        for (const auto& hit : *hits) {
            answer.hits.push_back(hit);
        }
    }
    co_return answer;
}

} // namespace merovin::search
