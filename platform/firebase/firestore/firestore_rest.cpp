/*
 * Turns each operation of the document store's REST API into one HTTP request and its answer into
 * a typed result. A method encodes its arguments as JSON and hands them to callMethod, which POSTs
 * through call; getDocument uses call directly, because it is a GET and reads one kind of 404 as a
 * result. call builds the URL, fetches the token, asks the check and sends. Nothing is remembered
 * between requests: a transaction lives only in the id that callers pass from one method to the
 * next, where an empty string means no transaction.
 */
#include "platform/firebase/firestore/firestore_rest.h"

#include "platform/async/scope_link.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/wire_format.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QUrl>
#include <algorithm>
#include <iterator>

namespace merovin::firestore {

namespace {

// An empty path gives no segments, so the URL then ends at "documents", the root; "users/ada"
// gives "users" and "ada" as separate segments.
QStringList toSegments(const ResourcePath& path)
{
    QStringList segments;
    for (const auto& s : path.segments()) {
        segments << QString::fromStdString(s);
    }
    return segments;
}

// For answers already known to be successful: callers look at the status first, so that the body
// of a refusal goes to FirestoreError::fromResponse instead.
Json parseBody(const HttpResponse& response)
{
    auto body = parseJson(response.body);
    if (!body) {
        throw FirestoreError("internal", "The server answered with a body that is not JSON.");
    }
    return *std::move(body);
}

// Runs the decoder at once, so lambdas may capture locals by reference. Only the two decoding
// exceptions are translated; others pass through unchanged, which queryAnswerDocuments relies on
// to report an error the server put into its answer.
template <typename F>
auto decodeOrThrow(F&& decode)
{
    try {
        return decode();
    } catch (const WireFormatError& e) {
        throw FirestoreError("internal", std::string("The server's answer is malformed: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw FirestoreError("internal", std::string("The server's answer is malformed: ") + e.what());
    }
}

// A call that failed on the way (the HTTP client's own failure, or the identity service's for its calls).
bool isNetworkFailure(const std::exception& error)
{
    // Both parts of a code have to match, the domain as well as the name. An exception without a
    // failure code does not count as a network failure.
    static const ErrorCode kNetworkCodes[] = {{"http", "network"}, {"firebase_auth", "network-request-failed"}};
    const ErrorCode* code = failureCodeOf(error);
    return code && std::find(std::begin(kNetworkCodes), std::end(kNetworkCodes), *code) != std::end(kNetworkCodes);
}

} // namespace

// The database id is read from settings_, not from the parameter, which has been moved from by
// then. This depends on settings_ being declared before database_ and http_ in the class.
FirestoreRest::FirestoreRest(FirestoreSettings settings, IdTokenProvider tokens)
    : settings_(std::move(settings)), database_{settings_.projectId.toStdString(), settings_.databaseId.toStdString()},
      tokens_(std::move(tokens)),
      http_(std::make_unique<HttpClient>(QUrl(settings_.baseUrl),
                                         HttpClient::Options{.timeoutMs = settings_.requestTimeoutMs}))
{
}

// Defined here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
FirestoreRest::~FirestoreRest() = default;

// Returns the response whatever its HTTP status, so callers have to test it; what throws here is a
// missing token, a refused check or a failed transfer. Arguments are taken by value because the
// coroutine still needs them after it suspends.
QCoro::Task<HttpResponse> FirestoreRest::call(QByteArray method, QStringList pathSuffix, std::optional<Json> body,
                                              QString customMethod, TokenCheck check, QByteArray encodedQuery)
{
    // With the default settings the path starts as
    // v1/projects/merovin-sandbox/databases/(default)/documents, and pathSuffix follows.
    QStringList segments = {QStringLiteral("v1"),        QStringLiteral("projects"), settings_.projectId,
                            QStringLiteral("databases"), settings_.databaseId,       QStringLiteral("documents")};
    segments << pathSuffix;
    QUrl url = http_->url(segments);
    // The path is read and set again in encoded form, so escapes in ids survive: "a%20b" becomes
    // "a%20b:runQuery", not a doubly escaped id.
    if (!customMethod.isEmpty()) {
        // ":commit", ":runQuery" belong to the last segment and are not part of an id.
        url.setPath(url.path(QUrl::FullyEncoded) + QLatin1Char(':') + customMethod, QUrl::TolerantMode);
    }
    // The query has to arrive percent-encoded; StrictMode does not repair it.
    if (!encodedQuery.isEmpty()) {
        url.setQuery(QString::fromLatin1(encodedQuery), QUrl::StrictMode);
    }
    HttpCall request;
    request.method = method;
    request.url = url;
    // jsonCall replaces the whole request, so the authorization header can only be added after
    // this.
    if (body) {
        request = jsonCall(method, url, *body);
    }
    // Stays empty without a provider or when nobody is signed in. Such a request goes out without
    // an Authorization header, unless a check holds it back.
    std::string token;
    if (tokens_) {
        try {
            token = co_await tokens_();
        } catch (const FirestoreError&) {
            // Already the kind of error callers expect, so it keeps its own code.
            throw;
        } catch (const AwaitedWorkCancelled&) {
            // A cancellation has to stay one; the general handler below would report it as a
            // sign-in problem.
            throw;
        } catch (const TimeoutError&) {
            throw FirestoreError::timeout();
        } catch (const std::exception& e) {
            // The token could not be had: unreachable when the network is, else signed out.
            if (isNetworkFailure(e)) {
                throw FirestoreError::network(e.what());
            }
            throw FirestoreError("unauthenticated", e.what());
        }
    }
    // An empty token is refused without asking the check. Nothing suspends between this test and
    // the building of the header, so the token that was checked is the very one that is sent.
    if (check && (token.empty() || !check(token))) {
        throw FirestoreError("unauthenticated", "The request waits for the credentials of the user who made it.");
    }
    if (!token.empty()) {
        const QByteArray name = "Authorization";
        request.headers.set(name, QByteArrayLiteral("Bearer ") + QByteArray::fromStdString(token));
    }
    HttpResponse response;
    try {
        response = co_await http_->send(std::move(request));
    } catch (const HttpTimeoutError&) {
        throw FirestoreError::timeout();
    } catch (const HttpError& e) {
        throw FirestoreError::network(e.message().toStdString());
    }
    co_return response;
}

QCoro::Task<Json> FirestoreRest::callMethod(QStringList pathSuffix, QString customMethod, Json request,
                                            TokenCheck check)
{
    // A named task: the optional body must not be a temporary across the suspension.
    QCoro::Task<HttpResponse> calling =
        call("POST", std::move(pathSuffix), std::move(request), customMethod, std::move(check));
    const HttpResponse response = co_await std::move(calling);
    // Tested before parsing, so a refusal keeps the server's error even when its body is not JSON.
    if (!response.isSuccess()) {
        throw FirestoreError::fromResponse(response);
    }
    co_return parseBody(response);
}

QCoro::Task<std::optional<Document>> FirestoreRest::getDocument(ResourcePath path, std::string transaction)
{
    QByteArray query;
    if (!transaction.empty()) {
        // The id may hold characters with a meaning of their own in a query: "a+b=" is sent as
        // "transaction=a%2Bb%3D".
        query = "transaction=" + QUrl::toPercentEncoding(QString::fromStdString(transaction));
    }
    QCoro::Task<HttpResponse> getting = call("GET", toSegments(path), std::nullopt, {}, {}, std::move(query));
    const HttpResponse response = co_await std::move(getting);
    // Only a 404 whose error code is notFound means a missing document; a 404 with another code is
    // thrown like other failures.
    if (response.status == 404) {
        const auto error = FirestoreError::fromResponse(response);
        if (error.errorCode() == FirestoreErrorCode::notFound) {
            co_return std::nullopt;
        }
        throw error;
    }
    if (!response.isSuccess()) {
        throw FirestoreError::fromResponse(response);
    }
    const Json body = parseBody(response);
    co_return decodeOrThrow([&] { return decodeDocument(body); });
}

QCoro::Task<CommitResult> FirestoreRest::commit(std::vector<Write> writes, TokenCheck check, std::string transaction)
{
    // Created as an array explicitly, so that no writes encode as [] and not as null.
    Json list = Json::array();
    for (const auto& write : writes) {
        list.push_back(encodeWrite(write));
    }
    Json request = Json::object();
    request["writes"] = std::move(list);
    if (!transaction.empty()) {
        request["transaction"] = transaction;
    }
    const Json body =
        co_await callMethod(QStringList(), QStringLiteral("commit"), std::move(request), std::move(check));
    // Each element of writeResults adds one entry to both vectors, which keeps their indexes in
    // step. If the first result has only an updateTime and the second only one transform value,
    // updateTimes is {time, nullopt} and transformResults is {[], [value]}.
    co_return decodeOrThrow([&] {
        CommitResult result;
        if (const Json* results = jsonArray(body, "writeResults")) {
            for (const auto& r : *results) {
                result.updateTimes.push_back(r.contains("updateTime") ? std::optional(decodeTimestamp(r["updateTime"]))
                                                                      : std::nullopt);
                Array transforms;
                if (const Json* values = jsonArray(r, "transformResults")) {
                    for (const auto& v : *values) {
                        transforms.push_back(decodeValue(v));
                    }
                }
                result.transformResults.push_back(std::move(transforms));
            }
        }
        if (body.contains("commitTime")) {
            result.commitTime = decodeTimestamp(body["commitTime"]);
        }
        return result;
    });
}

namespace {

// The documents of a runQuery answer; `transaction`, when given, gets the id of the transaction it began.
std::vector<Document> queryAnswerDocuments(const Json& body, std::string* transaction)
{
    // Elements are read one by one, since each may carry a document, an error, a transaction id or
    // none of them.
    return decodeOrThrow([&] {
        std::vector<Document> documents;
        if (!body.is_array()) {
            throw WireFormatError("runQuery answers an array");
        }
        for (const auto& element : body) {
            // An error can sit inside an answer whose HTTP status was a success. It ends the whole
            // query, and documents gathered before it are dropped.
            if (const Json* error = jsonObject(element, "error")) {
                throw FirestoreError(codeFromStatus(jsonString(*error, "status", "UNKNOWN")),
                                     jsonString(*error, "message", "The query failed."));
            }
            // The first id that is not empty is kept; later elements do not overwrite it.
            if (transaction && transaction->empty()) {
                *transaction = jsonString(element, "transaction").value_or(std::string());
            }
            // An element without a document adds nothing, so a query without matches gives an
            // empty vector.
            if (const Json* document = jsonObject(element, "document")) {
                documents.push_back(decodeDocument(*document));
            }
        }
        // Only a caller that asked for a transaction gets this far; without an id it could neither
        // commit nor roll back.
        if (transaction && transaction->empty()) {
            throw WireFormatError("runQuery began no transaction");
        }
        return documents;
    });
}

} // namespace

QCoro::Task<std::vector<Document>> FirestoreRest::runQuery(ResourcePath parent, StructuredQuery query,
                                                           std::string transaction)
{
    Json request = Json::object();
    request["structuredQuery"] = encodeStructuredQuery(query);
    if (!transaction.empty()) {
        request["transaction"] = transaction;
    }
    const Json body = co_await callMethod(toSegments(parent), QStringLiteral("runQuery"), std::move(request));
    co_return queryAnswerDocuments(body, nullptr);
}

QCoro::Task<FirestoreRest::BegunQuery> FirestoreRest::runQueryInNewTransaction(ResourcePath parent,
                                                                               StructuredQuery query)
{
    Json request = Json::object();
    request["structuredQuery"] = encodeStructuredQuery(query);
    // The JSON library reads a list of key and value pairs as an object, so this is {"readWrite":
    // {}}.
    request["newTransaction"] = {{"readWrite", Json::object()}};
    const Json body = co_await callMethod(toSegments(parent), QStringLiteral("runQuery"), std::move(request));
    BegunQuery begun;
    // begun.transaction has to be empty here, because queryAnswerDocuments fills it only while it
    // is.
    begun.documents = queryAnswerDocuments(body, &begun.transaction);
    co_return begun;
}

QCoro::Task<std::string> FirestoreRest::beginTransaction()
{
    Json request = Json::object();
    request["options"] = {{"readWrite", Json::object()}};
    const Json body = co_await callMethod(QStringList(), QStringLiteral("beginTransaction"), std::move(request));
    co_return decodeOrThrow([&] {
        const auto id = jsonString(body, "transaction");
        // An empty id is refused because the other methods would take it for "no transaction" and
        // run outside of one.
        if (!id || id->empty()) {
            throw WireFormatError("beginTransaction answers no transaction");
        }
        return *id;
    });
}

QCoro::Task<> FirestoreRest::rollback(std::string transaction)
{
    Json request = Json::object();
    request["transaction"] = std::move(transaction);
    // The answer is not used, but callMethod still throws on a refusal or on a body that is not
    // JSON.
    co_await callMethod(QStringList(), QStringLiteral("rollback"), std::move(request));
}

QCoro::Task<int64_t> FirestoreRest::runCount(ResourcePath parent, StructuredQuery query)
{
    AggregationQuery aggregation{std::move(query), {CountAggregation{}}, {}};
    Json request = Json::object();
    request["structuredAggregationQuery"] = encodeAggregationQuery(aggregation);
    const Json body =
        co_await callMethod(toSegments(parent), QStringLiteral("runAggregationQuery"), std::move(request));
    co_return decodeOrThrow([&]() -> int64_t {
        // Takes the first element of an array, or the body itself when it is a bare object. The
        // test for an empty array comes first because body[0] must not be read there. For
        // [{"result": {"aggregateFields": {"count": {"integerValue": "3"}}}}] the method returns
        // 3.
        const Json& first = body.is_array() && !body.empty() ? body[0] : body;
        const Json* result = jsonObject(first, "result");
        const Json* fields = result ? jsonObject(*result, "aggregateFields") : nullptr;
        if (!fields || !fields->contains("count")) {
            throw WireFormatError("the aggregation answer has no count");
        }
        const Value count = decodeValue((*fields)["count"]);
        if (!count.isInteger()) {
            throw WireFormatError("count is not an integer");
        }
        return count.asInteger();
    });
}

// The names are sent as given and compared with the names in the answer, so they have to be full
// resource names.
QCoro::Task<std::vector<std::pair<std::string, std::optional<Document>>>>
FirestoreRest::batchGet(std::vector<std::string> names)
{
    Json list = Json::array();
    for (const auto& name : names) {
        list.push_back(name);
    }
    Json request = Json::object();
    request["documents"] = std::move(list);
    const Json body = co_await callMethod(QStringList(), QStringLiteral("batchGet"), std::move(request));
    co_return decodeOrThrow([&] {
        // Gathered by name first, because the server may answer in another order than it was
        // asked.
        std::map<std::string, std::optional<Document>> found;
        if (body.is_array()) {
            for (const auto& element : body) {
                if (const Json* document = jsonObject(element, "found")) {
                    Document d = decodeDocument(*document);
                    // std::move is only a cast, so d.name is still intact when it is read as the
                    // key; the assignment empties d afterwards.
                    found[d.name] = std::move(d);
                } else if (auto missing = jsonString(element, "missing")) {
                    found[*missing] = std::nullopt;
                }
            }
        }
        std::vector<std::pair<std::string, std::optional<Document>>> out;
        // Goes by the request, not by the answer: a name asked for twice gets two entries, which
        // is why the document is copied out of the map and not moved. A name without an answer
        // reads as missing.
        for (const auto& name : names) {
            const auto it = found.find(name);
            out.emplace_back(name, it == found.end() ? std::nullopt : it->second);
        }
        return out;
    });
}

} // namespace merovin::firestore
