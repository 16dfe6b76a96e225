/*
 * Answers read requests from a database connection and set of services separate from those of
 * SandboxApp, borrowing only its token service and clock, so the app has to outlive the replica.
 */
#include "tools/sandbox/server/read_replica.h"

#include "platform/sqlite/sqlite_transaction.h"

namespace merovin::sandbox {

namespace {

constexpr std::int64_t kMappedBytes = 256 * 1024 * 1024;

} // namespace

void mapDatabaseFile(SqliteDatabase& db)
{
    db.exec("PRAGMA mmap_size=" + std::to_string(kMappedBytes));
}

// The document store, and through it the services, refer to db_, which is therefore declared first
// in the class.
ReadReplica::ReadReplica(const SandboxApp& app, const SandboxOptions& options)
    : db_(databaseFileOf(options.dataDirectory), SqliteOptions{.foreignKeys = true}), documents_(db_),
      callers_(documents_, app.tokens()), documentService_(documents_, callers_, app.clock()),
      search_(documents_, callers_, options.searchApplicationId, options.searchApiKey)
{
    mapDatabaseFile(db_);
}

HttpResponse ReadReplica::handle(const HttpRequest& request)
{
    const QStringList segments = request.pathSegments();
    try {
        // One snapshot for the whole answer, as if no write came in between.
        SqliteTransaction snapshot(db_);
        // Indexing the first segment relies on SandboxApp::isRead, which refuses an empty path and
        // lets through only the roots "1" and "v1".
        HttpResponse answer = segments[0] == QLatin1String("1") ? search_.handle(request, segments.mid(1))
                                                                : documentService_.handle(request, segments.mid(1));
        snapshot.commit();
        return answer;
    } catch (const std::exception& error) {
        qWarning("sandbox: internal error: %s", error.what());
        return internalErrorAnswer();
    }
}

} // namespace merovin::sandbox
