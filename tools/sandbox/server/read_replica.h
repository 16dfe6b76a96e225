#pragma once

#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_service.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/search/search_service.h"
#include "tools/sandbox/server/sandbox_app.h"

namespace merovin::sandbox {

// Lets a connection read the database file through memory mapping rather than a read call per page.
void mapDatabaseFile(SqliteDatabase& db);

// The reads of the sandbox (document gets, lists, queries, counts, search) over a database connection of
// its own, for a request thread beside the one that writes. Each answer reads one snapshot of the data.
// Used by one thread at a time.
class ReadReplica {
public:
    ReadReplica(const SandboxApp& app, const SandboxOptions& options);

    // Answers a request that SandboxApp::isRead accepts.
    HttpResponse handle(const HttpRequest& request);

private:
    SqliteDatabase db_;
    DocumentStore documents_;
    CallerResolver callers_;
    DocumentService documentService_;
    SearchService search_;
};

} // namespace merovin::sandbox
