#include "tools/sandbox/server/sandbox_app.h"

#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/seed/seed_loader.h"

#include <QDir>

namespace merovin::sandbox {

namespace {

QString prepared(const QString& directory)
{
    if (!QDir().mkpath(directory)) {
        throw std::runtime_error("cannot create the data folder " + directory.toStdString());
    }
    return directory;
}

HttpResponse notFound()
{
    return HttpResponse::json(404, {{"error", {{"code", 404}, {"message", "Not Found"}, {"status", "NOT_FOUND"}}}});
}

} // namespace

SandboxApp::SandboxApp(const SandboxOptions& options) : SandboxApp(options, std::make_unique<SandboxClock>())
{
}

SandboxApp::SandboxApp(const SandboxOptions& options, std::unique_ptr<SandboxClock> clock)
    : m_clock(std::move(clock)), m_db(prepared(options.dataDirectory) + QStringLiteral("/sandbox.sqlite")),
      m_adminKey(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/admin.key"), 32).toHex()),
      m_accounts(m_db), m_documents(m_db), m_objects(m_db, options.dataDirectory + QStringLiteral("/objects")),
      m_hasher(options.passwordIterations),
      m_tokens(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/signing.key"), 32), options.projectId,
               *m_clock),
      m_callers(m_documents, m_tokens), m_auth(m_accounts, m_tokens, m_hasher, *m_clock, options.apiKeys, QString()),
      m_documentService(m_documents, m_callers, *m_clock), m_storage(m_objects, m_callers, *m_clock),
      m_search(m_documents, m_callers, options.searchApplicationId, options.searchApiKey),
      m_admin(m_accounts, m_tokens, *m_clock, m_adminKey),
      m_signIn(m_accounts, m_auth, m_tokens, m_documents, *m_clock), m_passApi(m_documents, m_callers, *m_clock)
{
}

bool SandboxApp::seedIfEmpty(const QString& seedFile)
{
    auto count = m_db.prepare("SELECT (SELECT COUNT(*) FROM accounts) + (SELECT COUNT(*) FROM documents)");
    count.step();
    if (count.columnInt(0) > 0) {
        return false;
    }
    const Json seed = readSeedFile(seedFile);
    SqliteTransaction transaction(m_db);
    loadSeed(seed, {m_auth, m_accounts, m_documentService, m_objects, *m_clock, m_tokens.projectId().toStdString()});
    transaction.commit();
    return true;
}

HttpResponse SandboxApp::handle(const HttpRequest& request)
{
    const QStringList segments = request.pathSegments();
    if (segments.isEmpty()) {
        return notFound();
    }
    const QString& root = segments[0];
    try {
        if (root == QLatin1String("identitytoolkit.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2].startsWith(QLatin1String("accounts:"))) {
            return m_auth.handleAccounts(segments[2].mid(9), request);
        }
        if (root == QLatin1String("securetoken.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2] == QLatin1String("token")) {
            return m_auth.handleToken(request);
        }
        if (root == QLatin1String("v1")) {
            return m_documentService.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("v0")) {
            return m_storage.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("1")) {
            return m_search.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("api") && segments.size() >= 3 && segments[1] == QLatin1String("auth")) {
            return m_signIn.handleAuth(request, segments.mid(2));
        }
        if ((root == QLatin1String("pass") && segments.size() == 1) ||
            (root == QLatin1String("api") && segments.size() == 2 && segments[1] == QLatin1String("pass"))) {
            return m_passApi.handleUpdate(request);
        }
        if (request.rawPath == "/o/oauth2/v2/auth" && request.method == "GET") {
            return m_signIn.handleAuthorize(request);
        }
        if (request.rawPath == "/token" && request.method == "POST") {
            return m_signIn.handleToken(request);
        }
        if (root == QLatin1String("sandbox") && segments.size() == 3 && segments[1] == QLatin1String("v1")) {
            return m_admin.handle(request, segments[2]);
        }
    } catch (const std::exception& error) {
        // Storage faults and the like: the answer names only the kind of failure.
        qWarning("sandbox: internal error: %s", error.what());
        return HttpResponse::json(500,
                                  {{"error", {{"code", 500}, {"message", "Internal error"}, {"status", "INTERNAL"}}}});
    }
    return notFound();
}

} // namespace merovin::sandbox
