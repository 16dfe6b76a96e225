#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/firestore_settings.h"
#include "platform/firebase/firestore/structured_query.h"
#include "platform/firebase/firestore/write.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merovin {
class HttpClient;
struct HttpCall;
struct HttpResponse;
} // namespace merovin

namespace merovin::firestore {

// Gives the signed-in user's ID token (refreshed when due), or an empty string when nobody is signed in.
using IdTokenProvider = std::function<QCoro::Task<std::string>()>;
// Gives the signed-in user's uid, or an empty string when nobody is signed in. Answers at once.
using UserIdProvider = std::function<std::string()>;
// Asked with the token right before a request goes out: false keeps the request back (unauthenticated).
using TokenCheck = std::function<bool(const std::string& token)>;

struct CommitResult {
    std::vector<std::optional<Timestamp>> updateTimes; // one per write
    std::vector<Array> transformResults;               // one per write
    std::optional<Timestamp> commitTime;
};

// The document store's REST API, one call per method. Failures throw FirestoreError.
class FirestoreRest {
public:
    FirestoreRest(FirestoreSettings settings, IdTokenProvider tokens);
    ~FirestoreRest();

    const DatabaseId& database() const { return database_; }

    // nullopt when the document does not exist. With a transaction, the read is part of it.
    QCoro::Task<std::optional<Document>> getDocument(ResourcePath path, std::string transaction = {});
    // With a check, the writes go out only with a token the check accepts at the moment of sending. With a
    // transaction, the server refuses them with "aborted" when what the transaction read has changed since.
    QCoro::Task<CommitResult> commit(std::vector<Write> writes, TokenCheck check = {}, std::string transaction = {});
    // parent: the documents root (empty path) or a document.
    QCoro::Task<std::vector<Document>> runQuery(ResourcePath parent, StructuredQuery query,
                                                std::string transaction = {});
    // The query as the first read of a new read-write transaction: its documents and the transaction's id.
    struct BegunQuery {
        std::vector<Document> documents;
        std::string transaction;
    };
    QCoro::Task<BegunQuery> runQueryInNewTransaction(ResourcePath parent, StructuredQuery query);
    // A read-write transaction's id, and its end without a commit.
    QCoro::Task<std::string> beginTransaction();
    QCoro::Task<> rollback(std::string transaction);
    QCoro::Task<int64_t> runCount(ResourcePath parent, StructuredQuery query);
    // In the order asked; nullopt for a missing document.
    QCoro::Task<std::vector<std::pair<std::string, std::optional<Document>>>> batchGet(std::vector<std::string> names);

private:
    QCoro::Task<HttpResponse> call(QByteArray method, QStringList pathSuffix, std::optional<Json> body,
                                   QString customMethod = {}, TokenCheck check = {}, QByteArray encodedQuery = {});
    // POSTs to a custom method (":commit", ":runQuery", ...) and answers the parsed body; a refusal throws.
    QCoro::Task<Json> callMethod(QStringList pathSuffix, QString customMethod, Json request, TokenCheck check = {});

    FirestoreSettings settings_;
    DatabaseId database_;
    IdTokenProvider tokens_;
    std::unique_ptr<HttpClient> http_;
};

} // namespace merovin::firestore
