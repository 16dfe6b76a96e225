#pragma once

#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/structured_query.h"
#include "platform/firebase/firestore/write.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/transaction_ledger.h"

#include <QStringList>

namespace merovin::sandbox {

// The document store's REST API under /v1/projects/{project}/databases/{database}/documents. A transaction's
// commit is refused with ABORTED when a document or query it read answers otherwise at commit time.
class DocumentService {
public:
    DocumentService(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock);

    // `segments`: the decoded path segments after "v1".
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);

    struct CommitResult {
        firestore::Timestamp commitTime;
        std::vector<std::pair<bool, firestore::Array>> results; // per write: is update, transform results
    };
    // Applies the writes atomically for the caller (nullptr: unchecked, for the seed loader).
    CommitResult commit(const firestore::DatabaseId& database, const std::vector<firestore::Write>& writes,
                        const Caller* caller);

    // Runs a query for the caller over the collection at `collectionPath` below `parentName`.
    std::vector<firestore::Document> runQuery(const firestore::DatabaseId& database, const std::string& parentName,
                                              const firestore::StructuredQuery& query, const Caller& caller);

private:
    HttpResponse dispatch(const HttpRequest& request, const firestore::DatabaseId& database,
                          const std::vector<std::string>& path, const QString& method, const Caller& caller);
    HttpResponse getDocument(const HttpRequest& request, const firestore::DatabaseId& database,
                             const std::vector<std::string>& path, const Caller& caller);
    HttpResponse listDocuments(const HttpRequest& request, const firestore::DatabaseId& database,
                               const std::vector<std::string>& path, const Caller& caller);
    HttpResponse patchDocument(const HttpRequest& request, const firestore::DatabaseId& database,
                               const std::vector<std::string>& path, const Caller& caller);
    HttpResponse deleteDocument(const HttpRequest& request, const firestore::DatabaseId& database,
                                const std::vector<std::string>& path, const Caller& caller);
    HttpResponse createDocument(const HttpRequest& request, const firestore::DatabaseId& database,
                                const std::vector<std::string>& path, const Caller& caller);
    HttpResponse commitRequest(const HttpRequest& request, const firestore::DatabaseId& database, const Caller& caller);
    HttpResponse batchGet(const HttpRequest& request, const firestore::DatabaseId& database, const Caller& caller);
    HttpResponse runQueryRequest(const HttpRequest& request, const firestore::DatabaseId& database,
                                 const std::vector<std::string>& parent, const Caller& caller);
    HttpResponse runAggregation(const HttpRequest& request, const firestore::DatabaseId& database,
                                const std::vector<std::string>& parent, const Caller& caller);
    HttpResponse beginTransaction(const Caller& caller);
    HttpResponse rollback(const HttpRequest& request, const Caller& caller);
    // The open transaction a read names ("transaction"), or the one it begins ("newTransaction").
    TransactionLedger::Reads* readsOf(const Json& body, const Caller& caller, std::string& begun);
    // Throws ABORTED when what the transaction read has changed.
    void checkUnchanged(const firestore::DatabaseId& database, const TransactionLedger::Reads& reads,
                        const Caller& caller);
    HttpResponse listCollectionIds(const firestore::DatabaseId& database, const std::vector<std::string>& parent,
                                   const Caller& caller);

    firestore::Document toDocument(const firestore::DatabaseId& database, const StoredDocument& stored) const;
    std::string pathOfName(const firestore::DatabaseId& database, const std::string& name) const;
    firestore::Timestamp nextCommitTime();
    std::string readTime() const;

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    std::int64_t lastCommitNs_ = 0;
    TransactionLedger transactions_;
};

std::vector<std::string> toStdSegments(const QStringList& segments);
std::string joinPath(const std::vector<std::string>& segments);
// "members/m1" -> {"members", "m1"}.
std::vector<std::string> segmentsOf(const std::string& path);

} // namespace merovin::sandbox
