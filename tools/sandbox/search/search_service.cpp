/*
 * Answers search requests over members, for a single query or a batch. A request is checked for
 * route, keys and signed-in caller, its parameters are merged into one object, and each query is
 * limited to the caller's accounts. The member index supplies the page of paths, or a scan does
 * when the index declines; the documents are then read and reduced to the requested attributes.
 * Bad parameters are thrown as std::invalid_argument anywhere on the way and become a 400 answer
 * in one place.
 */
#include "tools/sandbox/search/search_service.h"

#include "platform/firebase/firestore/value_order.h"
#include "platform/http/url_path.h"
#include "tools/sandbox/search/member_search.h"
#include "tools/sandbox/search/plain_json.h"
#include "tools/sandbox/search/retrieved_attributes.h"

#include <algorithm>
#include <limits>

namespace merovin::sandbox {

namespace {

HttpResponse searchError(int status, const char* message)
{
    return HttpResponse::json(status, {{"message", message}, {"status", status}});
}

std::string documentId(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Refuses the filter parameters this index does not answer rather than answering as if they were not there.
void refuseUnansweredFilters(const Json& params)
{
    for (const char* name : {"filters", "numericFilters", "tagFilters", "optionalFilters"}) {
        const auto it = params.find(name);
        // Absent, null, an empty list and an empty text all ask for nothing and pass.
        const bool empty = it == params.end() || it->is_null() || (it->is_array() && it->empty()) ||
                           (it->is_string() && it->get_ref<const std::string&>().empty());
        if (!empty) {
            throw std::invalid_argument(std::string(name) + " is not supported here: use facetFilters");
        }
    }
}

} // namespace

// Merges the body's own members with those encoded in its "params" text. The encoded ones are read
// last and replace members of the same name, and a repeated name keeps its last value.
Json searchParameters(const Json& body)
{
    Json params = Json::object();
    for (const auto& [key, value] : body.items()) {
        if (key != "params") {
            params[key] = value;
        }
    }
    if (const auto encoded = jsonString(body, "params")) {
        for (const auto& [name, value] : decodeQueryItems(QByteArray::fromStdString(*encoded))) {
            const std::string key = name.toStdString();
            const std::string text = value.toStdString();
            // The query is never parsed as JSON, or a search for 123 would turn into a number.
            // Other values are parsed where possible, so "5" for hitsPerPage becomes the number 5.
            if (key == "query") {
                params[key] = text;
            } else if (auto parsed = parseJson(text)) {
                // A text that starts as a list but does not parse is an error; without this check
                // it would be split at its commas into filters that make no sense.
                params[key] = *parsed;
            } else if (key == "facetFilters" && value.trimmed().startsWith(QLatin1Char('['))) {
                throw std::invalid_argument("Invalid facetFilters");
            } else if (key == "facetFilters") {
                // The older comma-separated form.
                Json filters = Json::array();
                // "a:x, b:y" becomes ["a:x","b:y"], of which both must hold.
                for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    filters.push_back(part.trimmed().toStdString());
                }
                params[key] = filters;
            } else {
                params[key] = text;
            }
        }
    }
    return params;
}

SearchService::SearchService(DocumentStore& documents, CallerResolver& callers, QString applicationId, QString apiKey)
    : documents_(documents), callers_(callers), applicationId_(std::move(applicationId)), apiKey_(std::move(apiKey))
{
}

Json SearchService::search(const Caller& caller, const Json& params)
{
    const std::string query = jsonString(params, "query", "");
    const QStringList words = searchWords(QString::fromStdString(query));
    const Json facetFilters = params.contains("facetFilters") ? params["facetFilters"] : Json();
    // Checked before the index or the scan sees the filters, as both assume one of the accepted
    // shapes.
    if (!validFacetFilters(facetFilters)) {
        throw std::invalid_argument("facetFilters: a list of filters and of lists of filters, two levels at most");
    }
    refuseUnansweredFilters(params);
    const RetrievedAttributes retrieved =
        RetrievedAttributes::from(params.contains("attributesToRetrieve") ? params["attributesToRetrieve"] : Json());
    const int hitsPerPage = static_cast<int>(std::clamp<std::int64_t>(jsonInt(params, "hitsPerPage", 20), 0, 1000));
    const std::int64_t page = std::max<std::int64_t>(jsonInt(params, "page", 0), 0);

    const std::vector<std::string> accounts(caller.accounts.begin(), caller.accounts.end());
    // No hits asked for (a count) reads none; page * hitsPerPage is never formed past the 64-bit range, where
    // the page is past the last one anyway.
    const std::int64_t offset = hitsPerPage == 0 ? 0
                                : page > std::numeric_limits<std::int64_t>::max() / hitsPerPage
                                    ? std::numeric_limits<std::int64_t>::max()
                                    : page * hitsPerPage;
    MemberSearchIndex::Page found;
    // None means the index cannot answer exactly, not that nothing matches. Both branches give the
    // same order: newest `created` first, then by id.
    if (auto indexed = documents_.memberSearch().page(accounts, words, facetFilters, offset, hitsPerPage)) {
        found = std::move(*indexed);
    } else {
        const std::vector<std::string> paths = scan(accounts, words, facetFilters);
        // The scan finds every match, so its size is the exact total and `exhaustive` keeps its
        // default of true.
        found.total = static_cast<std::int64_t>(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (std::int64_t(i) >= offset && std::int64_t(i) - offset < hitsPerPage) {
                found.paths.push_back(paths[i]);
            }
        }
    }
    Json hits = Json::array();
    for (const std::string& path : found.paths) {
        const std::optional<StoredDocument> member = documents_.get(path);
        // A path whose document cannot be read is left out of the hits but still counted in
        // nbHits.
        if (!member) {
            continue;
        }
        Json hit = toPlainJson(member->fields);
        // Set after the conversion, so it replaces a field of that name, and before the reduction,
        // which keeps it.
        hit["objectID"] = documentId(path);
        hits.push_back(retrieved.apply(hit));
    }
    const std::int64_t total = found.total;
    // Rounds up: 45 hits at 20 per page are (45 + 19) / 20 = 3 pages. The zero case avoids
    // dividing by zero.
    const std::int64_t pages = hitsPerPage > 0 ? (total + hitsPerPage - 1) / hitsPerPage : 0;
    QueryItems echoed{{QStringLiteral("query"), QString::fromStdString(query)}};
    if (!facetFilters.is_null()) {
        echoed.append({QStringLiteral("facetFilters"), QString::fromStdString(toText(facetFilters))});
    }
    return {{"hits", hits},
            {"nbHits", total},
            {"page", page},
            {"nbPages", pages},
            {"hitsPerPage", hitsPerPage},
            {"exhaustiveNbHits", found.exhaustive},
            {"query", query},
            {"params", encodeQuery(echoed).toStdString()},
            {"index", "members"},
            {"processingTimeMS", 0}};
}

// Reads every candidate of the accounts and tests it in memory, so its cost grows with their
// members and not with the page. It is not reached without accounts, since the index answers that
// case itself.
std::vector<std::string> SearchService::scan(const std::vector<std::string>& accounts, const QStringList& words,
                                             const Json& facetFilters)
{
    const CandidateFilter filter{{{"userId", accounts, std::nullopt, std::nullopt}}};
    std::vector<StoredDocument> matches;
    for (StoredDocument& member : documents_.candidates("members", filter)) {
        const Json record = toPlainJson(member.fields);
        if (matchesFacetFilters(record, facetFilters) && matchesQueryText(record, words)) {
            matches.push_back(std::move(member));
        }
    }
    // Must agree with the order in MemberSearchIndex::page(), or pages would change order
    // depending on which of the two answered. The greater `created` comes first, a member without
    // one after those with one, and equal ones go by ascending id.
    std::stable_sort(matches.begin(), matches.end(), [](const StoredDocument& a, const StoredDocument& b) {
        const firestore::Value* ca = a.fields.find("created");
        const firestore::Value* cb = b.fields.find("created");
        if (ca && cb) {
            const int order = firestore::compareValues(*ca, *cb);
            if (order != 0) {
                return order > 0;
            }
        } else if (ca || cb) {
            return ca != nullptr;
        }
        return documentId(a.path) < documentId(b.path);
    });
    std::vector<std::string> paths;
    paths.reserve(matches.size());
    for (const StoredDocument& member : matches) {
        paths.push_back(member.path);
    }
    return paths;
}

HttpResponse SearchService::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() != 3 || segments[0] != QLatin1String("indexes") || request.method != "POST") {
        return searchError(404, "Not found");
    }
    const bool single = segments[1] == QLatin1String("members") && segments[2] == QLatin1String("query");
    const bool multi = segments[1] == QLatin1String("*") && segments[2] == QLatin1String("queries");
    if (!single && !multi) {
        return searchError(404, "Index does not exist");
    }
    const QString appId = QString::fromUtf8(request.header("X-Algolia-Application-Id"));
    const QString apiKey = QString::fromUtf8(request.header("X-Algolia-API-Key"));
    // Each header is compared only when the service was given a value for it.
    if ((!applicationId_.isEmpty() && appId != applicationId_) || (!apiKey_.isEmpty() && apiKey != apiKey_)) {
        return searchError(403, "Invalid Application-ID or API key");
    }
    // The caller found here supplies the accounts that search() is limited to.
    const CallerResolution resolution = callers_.resolve(request.header("X-Merovin-Id-Token").trimmed());
    if (resolution.outcome != CallerResolution::Outcome::signedIn) {
        return searchError(403, "Invalid Application-ID or API key");
    }
    // An empty body counts as {}, a query without words or filters that matches all the caller's
    // members.
    const auto body = parseJson(request.body.isEmpty() ? QByteArray("{}") : request.body);
    if (!body || !body->is_object()) {
        return searchError(400, "Invalid JSON");
    }
    try {
        if (single) {
            return HttpResponse::json(200, search(resolution.caller, searchParameters(*body)));
        }
        Json results = Json::array();
        if (const Json* requests = jsonArray(*body, "requests")) {
            for (const Json& entry : *requests) {
                if (!entry.is_object() || jsonString(entry, "indexName", "") != "members") {
                    // One entry for another index fails the whole batch, and results already
                    // gathered are dropped.
                    return searchError(404, "Index does not exist");
                }
                results.push_back(search(resolution.caller, searchParameters(entry)));
            }
        }
        return HttpResponse::json(200, {{"results", results}});
    } catch (const std::invalid_argument& error) {
        return searchError(400, error.what());
    }
}

} // namespace merovin::sandbox
