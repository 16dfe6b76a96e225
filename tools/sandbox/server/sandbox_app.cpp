#include "tools/sandbox/server/sandbox_app.h"

#include "platform/files/owner_only.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/seed/seed_loader.h"
#include "tools/sandbox/server/database_damaged_error.h"

#include <QDir>

namespace merovin::sandbox {

namespace {

QString prepared(const QString& directory)
{
    if (!ensureOwnerOnlyFolder(directory)) {
        throw std::runtime_error("cannot create the data folder " + directory.toStdString());
    }
    return directory;
}

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// The database file of the data folder, owner-only, once it has passed the integrity check.
QString checkedDatabase(const QString& directory)
{
    const QString path = databaseFileOf(prepared(directory));
    if (!ensureOwnerOnlyFile(path) || !restrictToOwner(path + QStringLiteral("-wal")) ||
        !restrictToOwner(path + QStringLiteral("-shm"))) {
        throw std::runtime_error("cannot restrict the database " + path.toStdString() + " to its owner");
    }
    std::optional<std::string> problem;
    try {
        SqliteDatabase db(path);
        problem = db.quickCheckProblem();
    } catch (const SqliteError& error) {
        throw DatabaseDamagedError("the database " + path.toStdString() + " cannot be used (" + oneLine(error.what()) +
                                   "); restore it from a copy or use an empty data folder");
    }
    if (problem) {
        throw DatabaseDamagedError("the database " + path.toStdString() + " is damaged (" + oneLine(*problem) +
                                   "); restore it from a copy or use an empty data folder");
    }
    return path;
}

HttpResponse notFound()
{
    return HttpResponse::json(404, {{"error", {{"code", 404}, {"message", "Not Found"}, {"status", "NOT_FOUND"}}}});
}

// The custom methods of the document API that only read.
const QStringList kReadMethods = {
    QStringLiteral("batchGet"),          QStringLiteral("runQuery"),         QStringLiteral("runAggregationQuery"),
    QStringLiteral("listCollectionIds"), QStringLiteral("beginTransaction"), QStringLiteral("rollback")};

} // namespace

HttpResponse internalErrorAnswer()
{
    return HttpResponse::json(500, {{"error", {{"code", 500}, {"message", "Internal error"}, {"status", "INTERNAL"}}}});
}

QString databaseFileOf(const QString& dataDirectory)
{
    return dataDirectory + QStringLiteral("/sandbox.sqlite");
}

bool SandboxApp::isRead(const HttpRequest& request)
{
    const QStringList segments = request.pathSegments();
    if (segments.isEmpty()) {
        return false;
    }
    if (segments[0] == QLatin1String("1")) {
        return true;
    }
    if (segments[0] != QLatin1String("v1")) {
        return false;
    }
    if (request.method == "GET") {
        return true;
    }
    const qsizetype colon = segments.last().lastIndexOf(QLatin1Char(':'));
    return request.method == "POST" && colon >= 0 && kReadMethods.contains(segments.last().mid(colon + 1));
}

SandboxApp::SandboxApp(const SandboxOptions& options) : SandboxApp(options, std::make_unique<SandboxClock>())
{
}

SandboxApp::SandboxApp(const SandboxOptions& options, std::unique_ptr<SandboxClock> clock)
    : clock_(std::move(clock)), db_(checkedDatabase(options.dataDirectory), SqliteOptions{.foreignKeys = true}),
      adminKey_(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/admin.key"), 32).toHex()), accounts_(db_),
      documents_(db_), objects_(db_, options.dataDirectory + QStringLiteral("/objects")),
      hasher_(options.passwordIterations),
      tokens_(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/signing.key"), 32), options.projectId,
              *clock_),
      callers_(documents_, tokens_), auth_(accounts_, tokens_, hasher_, *clock_, options.apiKeys, QString()),
      documentService_(documents_, callers_, *clock_), storage_(objects_, callers_, *clock_),
      search_(documents_, callers_, options.searchApplicationId, options.searchApiKey),
      admin_(accounts_, documents_, tokens_, *clock_, adminKey_),
      signIn_(accounts_, auth_, tokens_, documents_, *clock_), account_(documents_),
      passApi_(documents_, callers_, *clock_),
      accountSetup_(tokens_, documents_, objects_, *clock_, options.projectId + QStringLiteral(".appspot.com"))
{
}

bool SandboxApp::seedIfEmpty(const QString& seedFile)
{
    auto count = db_.prepare("SELECT (SELECT COUNT(*) FROM accounts) + (SELECT COUNT(*) FROM documents)");
    count.step();
    if (count.columnInt(0) > 0) {
        return false;
    }
    const Json seed = readSeedFile(seedFile);
    SqliteTransaction transaction(db_);
    loadSeed(seed, {auth_, accounts_, documentService_, objects_, *clock_, tokens_.projectId().toStdString()});
    transaction.commit();
    return true;
}

QCoro::Task<HttpResponse> SandboxApp::handle(HttpRequest request)
{
    const QStringList segments = request.pathSegments();
    // The desk's network check: HEAD on the root of each service it reaches.
    if (request.method == "HEAD" && (request.rawPath == "/" || request.rawPath == "/v1/" ||
                                     request.rawPath == "/identitytoolkit.googleapis.com/")) {
        co_return HttpResponse::empty(200);
    }
    if (segments.isEmpty()) {
        co_return notFound();
    }
    const QString& root = segments[0];
    try {
        if (root == QLatin1String("identitytoolkit.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2].startsWith(QLatin1String("accounts:"))) {
            HttpResponse answer = co_await auth_.handleAccounts(segments[2].mid(9), request);
            co_return answer;
        }
        if (root == QLatin1String("securetoken.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2] == QLatin1String("token")) {
            co_return auth_.handleToken(request);
        }
        if (root == QLatin1String("v1")) {
            co_return documentService_.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("v0")) {
            co_return storage_.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("1")) {
            co_return search_.handle(request, segments.mid(1));
        }
        if (auto answer = accountSetup_.handle(request, segments)) {
            co_return *answer;
        }
        if (root == QLatin1String("api") && segments.size() >= 3 && segments[1] == QLatin1String("auth")) {
            co_return signIn_.handleAuth(request, segments.mid(2));
        }
        if (root == QLatin1String("api") && segments.size() >= 3 && segments[1] == QLatin1String("account")) {
            co_return account_.handle(request, segments.mid(2));
        }
        if ((root == QLatin1String("pass") && segments.size() == 1) ||
            (root == QLatin1String("api") && segments.size() == 2 && segments[1] == QLatin1String("pass"))) {
            co_return passApi_.handleUpdate(request);
        }
        if (request.rawPath == "/o/oauth2/v2/auth" && request.method == "GET") {
            co_return signIn_.handleAuthorize(request);
        }
        if (request.rawPath == "/token" && request.method == "POST") {
            co_return signIn_.handleToken(request);
        }
        if (root == QLatin1String("sandbox") && segments.size() == 3 && segments[1] == QLatin1String("v1")) {
            co_return admin_.handle(request, segments[2]);
        }
    } catch (const std::exception& error) {
        qWarning("sandbox: internal error: %s", error.what());
        co_return internalErrorAnswer();
    }
    co_return notFound();
}

} // namespace merovin::sandbox
